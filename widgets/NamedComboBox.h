// A combo box that screen readers announce by its accessible name. On Linux Qt names a combo box
// by the text it shows and leaves the caption to a relation, so a box showing "25" would be read
// as "25"; this one is read as its caption, with the text as its value.
#pragma once

#include <QComboBox>

namespace tenvara {

class NamedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};

}  // namespace tenvara
