// Topic titles and keywords of the help file as the contents and the index show them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"
#include "calc/WhatIf.h"
#include "platform/HelpFile.h"
#include "report/WhatIfReport.h"

namespace tenvara::test {
namespace {

TEST(HelpFileText, TitlesAndKeywordsShowTheirCharactersNotTheirReferences) {
    HelpFile file;
    // Named references (&amp;, &lt;, &gt;, &quot;, &nbsp;) and numeric ones, decimal &#38; and
    // hexadecimal &#x2014;, must come out resolved. Inner tags such as <b> are dropped, and an
    // unknown name like &bogus; is kept as written.
    file.parse(
        "<html><head><title>Tenvara &amp; Help</title></head><body>"
        "<h2><a name=\"10310\" title=\"payment;P&amp;I;principal &#38; interest\"></a>"
        "Your Monthly Payment (P&amp;I)</h2><p>text</p>"
        "<h2><a name=\"10400\"></a>Rent &lt;or&gt; <b>&quot;buy&quot;</b> &#x2014; "
        "&nbsp;&bogus;</h2>"
        "</body></html>");
    // The document title is decoded the same way as the topic titles.
    EXPECT_EQ(file.documentTitle(), "Tenvara & Help");
    ASSERT_EQ(file.topics().size(), 2);
    EXPECT_EQ(file.topics()[0].title, "Your Monthly Payment (P&I)");
    // Keywords come from the anchor's title attribute, split at each semicolon.
    EXPECT_EQ(file.topics()[0].keywords, QStringList({"payment", "P&I", "principal & interest"}));
    EXPECT_EQ(file.topics()[1].title, QString("Rent <or> \"buy\" \u2014 \u00A0&bogus;"));
}

TEST(HelpFileText, TheShippedFileHasNoReferenceInItsContentsOrIndex) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    // No index entry may keep &amp; or &lt; encoded, and topic 10310's title must decode as in the
    // sample above.
    for (const auto& [entry, context] : file.index())
        EXPECT_FALSE(entry.contains("&amp;") || entry.contains("&lt;")) << entry.toStdString();
    ASSERT_NE(file.topic(10310), nullptr);
    EXPECT_EQ(file.topic(10310)->title, "Your Monthly Payment (P&I)");
}

// An amount of the help's text, "135,000.00", as a number.
double amountInHelp(const QString& text) {
    bool ok = false;
    const double value = QString(text).remove(',').toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// The worked example must be what the program computes for the figures it names, shown to the cent.
TEST(HelpFileText, TheWorkedExampleIsWhatTheEngineComputes) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    const HelpTopic* example = file.topic(10420);
    ASSERT_NE(example, nullptr);
    // The topic must name the default inputs' figures, so comparing its table with
    // ComputeComparison(DefaultInputs()) compares like with like.
    for (const char* figures :
         {"rent 750.00 a month rising 2% a year", "a home of 150,000.00 with 10% down",
          "a 30-year loan at 7.5%", "selling after 10 years", "the home gaining 2% a year",
          "property tax of 1%", "a tax bracket of 25%"})
        EXPECT_TRUE(example->html.contains(figures)) << figures;

    const ComparisonResults r = ComputeComparison(DefaultInputs());
    const struct {
        const char* label;
        double value;
    } rows[] = {
        {"Amount Borrowed", r.AmountBorrowed},
        {"Your Monthly Payment (P&amp;I)", r.MonthlyPayment},
        {"Total Expenditures if BUYING", r.TotalExpendituresBUYING},
        {"Remaining Mortgage Balance", r.RemainingBalance},
        {"Appreciated Home Value", r.AppreciatedValue},
        {"Total Equity", r.TotalEquity},
        {"Savings", r.TaxSavings},
        {"Average Effective Monthly Cost", r.AveragePaymentBuy},
        {"Total Effective Cost if BUYING", r.TotalPaidBuy},
        {"Average Monthly Rent Payment", r.AveragePaymentRent},
        {"Total Cost if RENTING", r.TotalPaidRent},
        {"Total Saved by BUYING", r.TotalSavings},
    };
    // Buying must save for these figures, since the table's last row is titled Total Saved by
    // BUYING.
    ASSERT_EQ(r.Verdict, Verdict::BuyingSaves);
    for (const auto& row : rows) {
        // Labels are matched in the raw HTML, which is why one is written with &amp;, and escaped
        // because several hold parentheses. Each amount must agree to within half a cent, 0.005.
        const QRegularExpression cell(QString("<td>%1</td><td align=\"right\">([0-9,.]+)</td>")
                                          .arg(QRegularExpression::escape(row.label)));
        const QRegularExpressionMatch match = cell.match(example->html);
        ASSERT_TRUE(match.hasMatch()) << row.label;
        EXPECT_NEAR(amountInHelp(match.captured(1)), row.value, 0.005) << row.label;
    }

    // \s+ lets the sentence break across lines of the file; its four numbers must be the
    // comparison years and the three totals.
    const QRegularExpression sentence(
        "Over (\\d+) years, buying this home costs ([0-9,.]+) in effect against ([0-9,.]+) of "
        "rent, "
        "so buying\\s+saves ([0-9,.]+)\\.");
    const QRegularExpressionMatch said = sentence.match(example->html);
    ASSERT_TRUE(said.hasMatch());
    EXPECT_EQ(said.captured(1).toInt(), r.ComparisonYears);
    EXPECT_NEAR(amountInHelp(said.captured(2)), r.TotalPaidBuy, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(3)), r.TotalPaidRent, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(4)), r.TotalSavings, 0.005);
}

// The interest-rate topic's figures for a loan without interest.
TEST(HelpFileText, TheInterestFreePaymentIsWhatTheEngineComputes) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    // Topic 10160 must state the borrowed amount, the term and the interest-free payment in one
    // parenthesised sentence.
    const HelpTopic* topic = file.topic(10160);
    ASSERT_NE(topic, nullptr);
    const QRegularExpressionMatch said =
        QRegularExpression("\\(([0-9,.]+) over (\\d+) years gives ([0-9,.]+) a month\\)")
            .match(topic->html);
    ASSERT_TRUE(said.hasMatch());

    // Only the rate and the term differ from the defaults, and the term is read from the topic's
    // own sentence.
    ComparisonInputs inputs = DefaultInputs();
    inputs.InterestRate = 0;
    inputs.TermInYears = said.captured(2).toInt();
    const double borrowed = ComputeAmountBorrowed(inputs);
    EXPECT_NEAR(amountInHelp(said.captured(1)), borrowed, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(3)), ComputeMonthlyPayment(inputs, borrowed), 0.005);
}

// The worked example of the "All costs" page: its table and the sentence on a higher return are
// what the engine computes for the figures it names.
TEST(HelpFileText, TheAllCostsExampleIsWhatTheEngineComputes) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    const HelpTopic* example = file.topic(10680);
    ASSERT_NE(example, nullptr);
    // Lines of the file break anywhere between words.
    const QString html = example->html.simplified();
    EXPECT_TRUE(
        html.contains("add closing costs of 3%, selling costs of 6%, a yearly "
                      "upkeep of 1% and a return on invested cash of 4%"));
    // The four percentages are the ones the topic's text names, checked just above.
    AllCostsInputs costs;
    costs.ClosingCostsPercentage = 3;
    costs.SellingCostsPercentage = 6;
    costs.UpkeepPercentage = 1;
    costs.InvestmentReturnPercentage = 4;
    // r.Comparison holds the plain comparison and r.AllCosts the figures with every cost added;
    // the table draws on both.
    const AllCostsComparison r = ComputeAllCostsComparison(DefaultInputs(), costs);
    ASSERT_EQ(r.AllCosts.VerdictAllCosts, Verdict::BuyingSaves);
    const struct {
        const char* label;
        double value;
    } rows[] = {
        {"Closing Costs", r.AllCosts.ClosingCosts},
        {"Upkeep Over 10 Years", r.AllCosts.UpkeepTotal},
        {"Selling Costs", r.AllCosts.SellingCosts},
        {"Return the Cash Could Have Earned", r.AllCosts.ForgoneReturn},
        {"Total Effective Cost if BUYING", r.Comparison.TotalPaidBuy},
        {"Total Cost if BUYING, All Costs", r.AllCosts.TotalPaidBuyAllCosts},
        {"Total Cost if RENTING", r.Comparison.TotalPaidRent},
        {"Total Saved by BUYING", r.AllCosts.TotalSavingsAllCosts},
    };
    for (const auto& row : rows) {
        const QRegularExpression cell(QString("<td>%1</td><td align=\"right\">([0-9,.]+)</td>")
                                          .arg(QRegularExpression::escape(row.label)));
        const QRegularExpressionMatch match = cell.match(html);
        ASSERT_TRUE(match.hasMatch()) << row.label;
        EXPECT_NEAR(amountInHelp(match.captured(1)), row.value, 0.005) << row.label;
    }

    // The sentence compares savings with and without all costs, then names a higher return at
    // capture 3. Recomputed with that return, renting must save, and the three amounts the
    // sentence quotes must match.
    const QRegularExpressionMatch said =
        QRegularExpression(
            "but ([0-9,.]+) instead of ([0-9,.]+)\\. With a return on invested cash of\\s+(\\d+)% "
            "instead of 4%, the cash could have earned ([0-9,.]+), buying with all costs comes "
            "to\\s+([0-9,.]+), and renting saves ([0-9,.]+)\\.")
            .match(html);
    ASSERT_TRUE(said.hasMatch());
    EXPECT_NEAR(amountInHelp(said.captured(1)), r.AllCosts.TotalSavingsAllCosts, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(2)), r.Comparison.TotalSavings, 0.005);
    costs.InvestmentReturnPercentage = said.captured(3).toInt();
    const AllCostsResults higher = ComputeAllCostsComparison(DefaultInputs(), costs).AllCosts;
    EXPECT_EQ(higher.VerdictAllCosts, Verdict::RentingSaves);
    EXPECT_NEAR(amountInHelp(said.captured(4)), higher.ForgoneReturn, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(5)), higher.TotalPaidBuyAllCosts, 0.005);
    EXPECT_NEAR(amountInHelp(said.captured(6)), higher.TotalSavingsAllCosts, 0.005);
}

// The What if topic's example lines are among those the page and the companion give for the
// worked example's figures, and the cents either side of the rent's flip answer as it says.
TEST(HelpFileText, TheWhatIfExampleIsWhatTheSearchFinds) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    const HelpTopic* topic = file.topic(10690);
    ASSERT_NE(topic, nullptr);
    const Scenario scenario{DefaultInputs(), {}};
    const WhatIfResult result = ComputeWhatIf(scenario);
    QStringList sentences;
    // Every row the search yields is rendered with cli::WhatIfSentence in its plain format. Each
    // <li> that starts with Renting, Buying or The answer must be one of these sentences, and
    // exactly four must be quoted.
    for (const WhatIfRow& row : result.Rows) {
        sentences << QString::fromStdString(
            cli::WhatIfSentence(row, result.Current, cli::PlainWhatIfFormat()));
    }
    const QRegularExpression item("<li>((?:Renting|Buying|The answer)[^<]*)</li>");
    int quoted = 0;
    // quoted is counted in the loop's increment step, once per match.
    for (auto it = item.globalMatch(topic->html); it.hasNext(); ++quoted) {
        const QString line = it.next().captured(1).simplified();
        EXPECT_TRUE(sentences.contains(line)) << line.toStdString();
    }
    EXPECT_EQ(quoted, 4);

    // The two rents quoted around the flip must fall on either side of it: the lower one gives a
    // buying verdict and the higher one a renting verdict.
    const QRegularExpressionMatch cents =
        QRegularExpression("at a rent of ([0-9.]+) buying still saves, at ([0-9.]+) renting does")
            .match(topic->html);
    ASSERT_TRUE(cents.hasMatch());
    Scenario s = scenario;
    s.Inputs.CurrentRent = cents.captured(1).toDouble();
    EXPECT_EQ(AnswerAt(s), Answer(Verdict::BuyingSaves));
    s.Inputs.CurrentRent = cents.captured(2).toDouble();
    EXPECT_EQ(AnswerAt(s), Answer(Verdict::RentingSaves));
}

}  // namespace
}  // namespace tenvara::test
