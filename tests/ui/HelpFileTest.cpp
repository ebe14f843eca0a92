// Topic titles and keywords of the help file as the contents and the index show them.
#include <gtest/gtest.h>

#include "HelpFile.h"

namespace tenvara::test {
namespace {

TEST(HelpFileText, TitlesAndKeywordsShowTheirCharactersNotTheirReferences) {
    HelpFile file;
    file.parse(
        "<html><head><title>Tenvara &amp; Help</title></head><body>"
        "<h2><a name=\"10310\" title=\"payment;P&amp;I;principal &#38; interest\"></a>"
        "Your Monthly Payment (P&amp;I)</h2><p>text</p>"
        "<h2><a name=\"10400\"></a>Rent &lt;or&gt; <b>&quot;buy&quot;</b> &#x2014; &nbsp;&bogus;</h2>"
        "</body></html>");
    EXPECT_EQ(file.documentTitle(), "Tenvara & Help");
    ASSERT_EQ(file.topics().size(), 2);
    EXPECT_EQ(file.topics()[0].title, "Your Monthly Payment (P&I)");
    EXPECT_EQ(file.topics()[0].keywords, QStringList({"payment", "P&I", "principal & interest"}));
    EXPECT_EQ(file.topics()[1].title, QString("Rent <or> \"buy\" \u2014 \u00A0&bogus;"));
}

TEST(HelpFileText, TheShippedFileHasNoReferenceInItsContentsOrIndex) {
    HelpFile file;
    ASSERT_TRUE(file.load(TENVARA_HELP_FILE));
    for (const auto& [entry, context] : file.index())
        EXPECT_FALSE(entry.contains("&amp;") || entry.contains("&lt;")) << entry.toStdString();
    ASSERT_NE(file.topic(10310), nullptr);
    EXPECT_EQ(file.topic(10310)->title, "Your Monthly Payment (P&I)");
}

}  // namespace
}  // namespace tenvara::test
