// The signed manifest's reader: the one well-formed shape is read, everything else is refused.
#include <gtest/gtest.h>

#include "update/UpdateManifest.h"

using namespace tenvara;

namespace {

// 64 hexadecimal digits, which decode to the 32 bytes the reader must return.
const QByteArray kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// One "Key: value" line per key, each ended by a line feed. The run parameters keep their quotes
// and backslash as written.
const QByteArray kGood =
    "Product: Tenvara\n"
    "Version: 1.5.01\n"
    "SHA256: " +
    kDigest +
    "\n"
    "Size: 1234567\n"
    "RunParams: --silent \"C:\\Program Files\"\n";

TEST(UpdateManifest, ReadsEveryKey) {
    QString why;
    // why receives the reason when the manifest is refused, and it is printed if the assertion
    // fails.
    const std::optional<UpdateManifest> manifest = ParseUpdateManifest(kGood, &why);
    ASSERT_TRUE(manifest) << why.toStdString();
    EXPECT_EQ(manifest->product, "Tenvara");
    EXPECT_EQ(manifest->version, "1.5.01");
    EXPECT_EQ(manifest->sha256, QByteArray::fromHex(kDigest));
    EXPECT_EQ(manifest->sha256.size(), 32);
    EXPECT_EQ(manifest->size, 1234567);
    EXPECT_EQ(manifest->runParams, "--silent \"C:\\Program Files\"");
}

// Key order is free, and the last line may lack its line feed. Exactly one blank after the colon
// is dropped, and any further blanks stay in the value. Hexadecimal capitals, a size of 0 and
// non-ASCII UTF-8 text are accepted.
TEST(UpdateManifest, AcceptsTheFreedomsTheFormatGives) {
    const QByteArray tail = "SHA256: " + kDigest + "\nSize: 0\n";
    const struct {
        const char* what;
        QByteArray text;
        const char* version;
        const char* runParams;
    } cases[] = {
        {"keys in another order", "RunParams: -q\n" + tail + "Version: 2\nProduct: Tenvara\n", "2",
         "-q"},
        {"no line feed after the last line",
         "Product: Tenvara\nVersion: 2\n" + tail + "RunParams: -q", "2", "-q"},
        {"empty parameters without a blank",
         "Product: Tenvara\nVersion: 2\n" + tail + "RunParams:", "2", ""},
        {"empty parameters with a blank", "Product: Tenvara\nVersion: 2\n" + tail + "RunParams: \n",
         "2", ""},
        {"only one blank is dropped", "Product: Tenvara\nVersion:  2\n" + tail + "RunParams:  a \n",
         " 2", " a "},
        {"no blank after the colon", "Product:Tenvara\nVersion:2\n" + tail + "RunParams:-q\n", "2",
         "-q"},
        {"capital hexadecimal digits",
         "Product: Tenvara\nVersion: 2\nSHA256: " + kDigest.toUpper() + "\nSize: 0\nRunParams: ü\n",
         "2", "ü"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const std::optional<UpdateManifest> manifest = ParseUpdateManifest(c.text, &why);
        ASSERT_TRUE(manifest) << why.toStdString();
        EXPECT_EQ(manifest->version, QString::fromUtf8(c.version));
        EXPECT_EQ(manifest->runParams, QString::fromUtf8(c.runParams));
        EXPECT_EQ(manifest->sha256, QByteArray::fromHex(kDigest));
    }
}

TEST(UpdateManifest, RefusesEverythingElse) {
    // Works on a copy, so every case starts from the unchanged good manifest.
    auto replaced = [](const QByteArray& from, const QByteArray& to) {
        return QByteArray(kGood).replace(from, to);
    };
    // Keys are case-sensitive and must be followed directly by the colon. A byte-order mark makes
    // the first key unknown. Every key must appear exactly once, even with the same value. One
    // trailing line feed is allowed but no empty line. CR, tab, NUL and C1 controls are refused.
    // The size must be plain decimal digits without a leading zero and must fit in 64 bits.
    const struct {
        const char* what;
        QByteArray text;
        const char* why;
    } cases[] = {
        {"empty", "", "is empty"},
        {"a line feed alone", "\n", "empty line"},
        {"too long", kGood + "RunParams: " + QByteArray(kMaxManifestSize, 'x'), "larger than 4096"},
        {"not UTF-8", replaced("Tenvara", "Tenv\xff"), "not UTF-8"},
        {"byte-order mark", "\xef\xbb\xbf" + kGood, "unknown key"},
        {"unknown key", kGood + "Url: http://www.brackenfold.example/\n", "unknown key"},
        {"key in other capitals", replaced("Version:", "version:"), "unknown key"},
        {"blank before the colon", replaced("Version:", "Version :"), "unknown key"},
        {"line without a colon", kGood + "Tenvara\n", "unknown key"},
        {"repeated key", kGood + "Version: 9.9\n", "repeats the key Version"},
        {"repeated key, same value", kGood + "Size: 1234567\n", "repeats the key Size"},
        {"missing key", replaced("RunParams: --silent \"C:\\Program Files\"\n", ""),
         "lacks the key RunParams"},
        {"empty line", replaced("Version: 1.5.01\n", "Version: 1.5.01\n\n"), "empty line"},
        {"two line feeds at the end", kGood + "\n", "empty line"},
        {"carriage returns", replaced("\n", "\r\n"), "control character"},
        {"tab", replaced("--silent ", "--silent\t"), "control character"},
        {"NUL", replaced("--silent", QByteArray("--si\0lent", 9)), "control character"},
        {"C1 control", replaced("--silent", "--si\xc2\x85lent"), "control character"},
        {"empty product", replaced("Product: Tenvara", "Product: "), "no product or no version"},
        {"empty version", replaced("Version: 1.5.01", "Version:"), "no product or no version"},
        {"short digest", replaced(kDigest, kDigest.left(63)), "64 hexadecimal"},
        {"long digest", replaced(kDigest, kDigest + "0"), "64 hexadecimal"},
        {"digest not hexadecimal", replaced(kDigest, kDigest.left(63) + "g"), "64 hexadecimal"},
        {"negative size", replaced("Size: 1234567", "Size: -1"), "not a byte count"},
        {"size with a leading zero", replaced("Size: 1234567", "Size: 01234567"),
         "not a byte count"},
        {"size with an exponent", replaced("Size: 1234567", "Size: 1e6"), "not a byte count"},
        {"empty size", replaced("Size: 1234567", "Size:"), "not a byte count"},
        {"size past 64 bits", replaced("Size: 1234567", "Size: 99999999999999999999"),
         "not a byte count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(ParseUpdateManifest(c.text, &why));
        // Each row holds only a fragment of the reason, matched with contains, so the wording
        // around it may change.
        EXPECT_TRUE(why.contains(QLatin1StringView(c.why))) << why.toStdString();
    }
}

}  // namespace
