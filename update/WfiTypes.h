// Value types of the web-file-information component: its enumerations, its option set and the
// names of the META items it reads from the product information page.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QObject;

namespace tenvara {

enum TWfiDateFormat : std::uint8_t { wfidDFSDate, wfidNone };

enum TWfiOption : std::uint8_t {
    wfioAlwaysOverwrite,
    wfioDisplayUI,
    wfioDisplayReadMe,
    wfioRunUpdate,
    wfioExitDuringUpdate,
};

// A set of options in one byte: bit n stands for the option with the value n.
class TWfiOptions {
public:
    constexpr TWfiOptions() = default;
    constexpr TWfiOptions(std::initializer_list<TWfiOption> options) {
        for (TWfiOption option : options) bits_ = static_cast<std::uint8_t>(bits_ | bit(option));
    }
    static constexpr TWfiOptions fromBits(std::uint8_t bits) {
        TWfiOptions options;
        options.bits_ = bits;
        return options;
    }

    constexpr bool contains(TWfiOption option) const { return (bits_ & bit(option)) != 0; }
    constexpr TWfiOptions with(TWfiOption option) const {
        return fromBits(static_cast<std::uint8_t>(bits_ | bit(option)));
    }
    constexpr TWfiOptions without(TWfiOption option) const {
        return fromBits(static_cast<std::uint8_t>(bits_ & ~bit(option)));
    }
    constexpr std::uint8_t bits() const { return bits_; }
    friend constexpr bool operator==(TWfiOptions, TWfiOptions) = default;

private:
    static constexpr std::uint8_t bit(TWfiOption option) {
        return static_cast<std::uint8_t>(1u << option);
    }
    std::uint8_t bits_ = 0;
};

enum TWfiVersionFormat : std::uint8_t { wfivBuildNumber, wfivSimpleString };

// Raised for every arrived part of a download.
using TDownloadProgressEvent =
    std::function<void(QObject* Sender, qint32 BytesReceived, qint32 FileSize)>;

// Names of the META items looked for on the page. An empty name is not looked for.
struct TWfiTags {
    QString AuthorTag;
    QString AuthorEMailTag;
    QString DateTag;
    QString DownloadTag;
    QString ProductNameTag;
    QString ReadMeTag;
    QString ReadMeExtTag;
    QString RedirectTag;
    QString RunParamsTag;
    QString VersionTag;

    // The ten names in a fixed order; the page reader reports its values in the same order.
    static constexpr std::array<QString TWfiTags::*, 10> kMembers{
        &TWfiTags::AuthorTag,    &TWfiTags::AuthorEMailTag, &TWfiTags::DateTag,
        &TWfiTags::DownloadTag,  &TWfiTags::ProductNameTag, &TWfiTags::ReadMeTag,
        &TWfiTags::ReadMeExtTag, &TWfiTags::RedirectTag,    &TWfiTags::RunParamsTag,
        &TWfiTags::VersionTag,
    };

    bool allEmpty() const {
        for (auto member : kMembers)
            if (!(this->*member).isEmpty()) return false;
        return true;
    }
};

}  // namespace tenvara
