// The "Rent or Buy?" page: its layout, the saved values shown in it, and Reset.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabWidget>

#include "calc/Comparison.h"
#include "calc/Exceptions.h"
#include "settings/NumberText.h"
#include "ui/CalculatorPageFields.h"
#include "ui/Main.h"
#include "ui/PageLayout.h"
#include "widgets/NamedComboBox.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

using tenvara::page::addHeader;
using tenvara::page::addLabel;
using tenvara::page::kBoxHeight;
using tenvara::page::kRightBoxLeft;
using tenvara::page::kRightLabelRight;
using tenvara::page::placeBox;

constexpr int kLeftLabelRight = 206;
constexpr int kLeftBoxLeft = 213;

}  // namespace

void TfrmMain::buildCalculatorPage(QWidget* page) {
    using tenvara::page::Column;
    using tenvara::page::Kind;
    using tenvara::page::Role;

    addHeader(page, "Enter the Proper Values Below", 316);
    lblInformation = addHeader(page, "Comparison of Renting vs. Buying After XX Years", 641);
    lblInformation->setObjectName("lblInformation");

    QList<QWidget*> tabOrder;
    for (const tenvara::page::Field& field : tenvara::page::Fields()) {
        const bool left = field.column == Column::Left;
        QWidget* box = nullptr;
        if (field.kind == Kind::Money) {
            box = this->*field.money = new TNumEdit(page);
        } else {
            box = this->*field.numeric =
                      new TFnpNumericEdit(field.kind == Kind::Rate ? 3 : 0, page);
        }
        box->setObjectName(field.name);
        placeBox(box, left ? kLeftBoxLeft : kRightBoxLeft, field.top, field.role != Role::Input);
        // Results can be clicked into and typed over, but the Tab key passes them by.
        if (field.role != Role::Input) box->setFocusPolicy(Qt::ClickFocus);

        QLabel* caption =
            addLabel(page, field.caption, left ? kLeftLabelRight : kRightLabelRight,
                     field.captionTop, field.hint ? QString(field.hint) : QString(), box);
        if (field.captionMember) {
            this->*field.captionMember = caption;
            caption->setObjectName(field.captionName);
        }
        if (field.role != Role::Input) {
            const QString hint = field.hint ? QString(field.hint) + ' ' : QString();
            box->setAccessibleDescription(hint +
                                          "A result, worked out again whenever an input is left.");
        }
        if (field.role == Role::Input) tabOrder << box;
    }

    addLabel(page, "Federal Tax Rate", 437, 134);
    cbTaxRate = new tenvara::NamedComboBox(page);
    cbTaxRate->setObjectName("cbTaxRate");
    cbTaxRate->setEditable(true);
    // The text is taken as typed: no completion from the list, and Enter adds nothing to it.
    cbTaxRate->setCompleter(nullptr);
    cbTaxRate->setInsertPolicy(QComboBox::NoInsert);
    // The wheel passing over the box neither takes the focus there (which would leave the box
    // being typed in) nor picks another bracket (the window filters it out).
    cbTaxRate->setFocusPolicy(Qt::StrongFocus);
    cbTaxRate->addItems({"25", "28", "33", "35"});
    cbTaxRate->setEditText("25");
    cbTaxRate->setGeometry(442, 130, 41, kBoxHeight);
    cbTaxRate->setAccessibleName("Federal Tax Rate");
    cbTaxRate->lineEdit()->setAccessibleName("Federal Tax Rate");
    // The Tab key visits the inputs top to bottom, then the tax bracket.
    tabOrder << cbTaxRate;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

std::vector<tenvara::KeyProblem> TfrmMain::ShowSavedValues() {
    using tenvara::page::Kind;
    // A money box cannot show 2^63 cents or more; such a value would stop every start.
    std::vector<tenvara::KeyProblem> problems;
    tenvara::ComparisonInputs inputs = tenvara::InputsOf(SavedValues);
    const tenvara::ComparisonInputs defaults = tenvara::DefaultInputs();
    for (const tenvara::page::Field& field : tenvara::page::Fields()) {
        if (field.role != tenvara::page::Role::Input) continue;
        if (field.kind != Kind::Money) {
            (this->*field.numeric)
                ->setValue(field.input ? inputs.*field.input : inputs.*field.count);
            continue;
        }
        try {
            (this->*field.money)->setValue(inputs.*field.input);
        } catch (const tenvara::EMathError&) {
            problems.push_back({tenvara::savedKeyOf(field.input).key,
                                QString("'%1' is too large an amount to be shown")
                                    .arg(tenvara::formatDecimal(inputs.*field.input))});
            inputs.*field.input = defaults.*field.input;
            (this->*field.money)->setValue(inputs.*field.input);
        }
    }
    tenvara::RecordInputs(inputs, SavedValues);
    const QSignalBlocker quiet(cbTaxRate);
    cbTaxRate->setEditText(SavedValues.IncomeTaxRate);
    return problems;
}

void TfrmMain::btnResetClick(QObject* sender) {
    nbkMain->setCurrentIndex(0);

    // Every box shows its default afresh, also one being typed in whose value already equals it.
    const tenvara::ComparisonInputs d = tenvara::DefaultInputs();
    for (const tenvara::page::Field& field : tenvara::page::Fields()) {
        if (field.role != tenvara::page::Role::Input) continue;
        if (field.kind == tenvara::page::Kind::Money)
            (this->*field.money)->resetValue(d.*field.input);
        else
            (this->*field.numeric)->setValue(field.input ? d.*field.input : d.*field.count);
    }
    {
        const QSignalBlocker quiet(cbTaxRate);
        cbTaxRate->setEditText(QString::number(d.IncomeTaxRate));
    }

    // Moving the focus lets the box that had it run its exit event, with the defaults in place.
    // The whole text is selected even when the focus was there already, so typing replaces it.
    edtCurrentRent->setFocus(Qt::OtherFocusReason);
    edtCurrentRent->selectAll();
    CalcTNV(sender);
}
