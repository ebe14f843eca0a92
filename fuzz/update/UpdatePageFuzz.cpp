// Feeds arbitrary bytes to the product information page reader, the date reader and the
// version comparison. None may crash or hang; the checks below hold for every input.
#include <cstdint>
#include <cstdlib>

#include "calc/Exceptions.h"
#include "update/InfoPage.h"
#include "update/ProductDate.h"
#include "update/VersionCompare.h"

using namespace tenvara;

namespace {

TWfiTags ProgramTags() {
    TWfiTags tags;
    tags.AuthorTag = "author";
    tags.AuthorEMailTag = "email";
    tags.DateTag = "date";
    tags.DownloadTag = "url";
    tags.ProductNameTag = "name";
    tags.ReadMeTag = "readme";
    tags.ReadMeExtTag = "readme";
    tags.RedirectTag = "redirect";
    tags.RunParamsTag = "runparams";
    tags.VersionTag = "version";
    return tags;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The page: every value is free of double quotes; equal tags get equal values.
    static const TWfiTags tags = ProgramTags();
    const QStringList lines = SplitPageLines(bytes);
    const std::array<QString, 10> values = ReadInfoItems(lines, tags);
    for (const QString& value : values) Check(!value.contains(u'"'));
    Check(values[5] == values[6]);  // ReadMeTag and ReadMeExtTag are both "readme"
    for (const QString& line : lines) {
        Check(!line.contains(u'\r') && !line.contains(u'\n'));
        if (const auto name = InfoItemName(line)) Check(!name->contains(u'"'));
    }

    // The date: either a day between 1 January 0001 and 31 December 9999, or the conversion error.
    const QString text = QString::fromUtf8(bytes);
    try {
        const double days = ReadDfsDate(text);
        Check(days >= -693593 && days <= 2958465);
    } catch (const EConvertError&) {
    }

    // Versions, split at the first line break: never newer than itself, never both ways newer.
    const qsizetype cut = bytes.indexOf('\n');
    const QString current = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString product = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    Check(!IsNewerBuildNumber(current, current));
    Check(!(IsNewerBuildNumber(current, product) && IsNewerBuildNumber(product, current)));
    Check(!(IsNewerSimpleString(current, product) && IsNewerSimpleString(product, current)));
    return 0;
}
