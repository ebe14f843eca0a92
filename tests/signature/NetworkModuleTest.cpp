// The network module as the program loads it: found beside the program or in the installed
// layout, refused when it is not the module, and doing real work once loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/NetworkModule.h"
#include "tests/support/TestSigning.h"

namespace tenvara {
namespace {

using test::TestSigning;

// The module's path is fixed at build time by this macro and points at the module the build
// produced.
const QString kModulePath = QStringLiteral(TENVARA_NETWORK_MODULE_PATH);

TEST(NetworkModule, LoadedModuleChecksSignaturesAndMakesTransports) {
    QString why;
    // loadFrom returns null and fills why on failure; the assert prints that reason.
    NetworkServices* services = NetworkModule::loadFrom(kModulePath, &why);
    ASSERT_NE(services, nullptr) << why.toStdString();

    const test::TestIdentity root = TestSigning::makeRoot("Module Test Root");
    const test::TestIdentity maker = TestSigning::makeSigner(root, "Module Test Signer");
    const QByteArray manifest = test::TestManifest::For("program", "1.5.01", "").text();
    // The root is made here and passed in, so the module must verify against the root it is given,
    // not against one built into it.
    QByteArray signature = TestSigning::signContent(manifest, maker, "SHA256");

    const CodeSignatureCheck good =
        services->checkCodeSignature(root.certificatePem(), "Module Test Signer", signature);
    EXPECT_TRUE(good.valid) << good.reason.toStdString();
    EXPECT_EQ(good.content, manifest);

    // Flipping a bit in the middle of the DER must make the module's own check reject the
    // signature.
    signature[signature.size() / 2] = static_cast<char>(signature[signature.size() / 2] ^ 1);
    EXPECT_FALSE(
        services->checkCodeSignature(root.certificatePem(), "Module Test Signer", signature).valid);

    EXPECT_NE(services->makeHttpTransport(), nullptr);
}

TEST(NetworkModule, AnythingButTheModuleIsRefusedWithItsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file with the module's name but text contents, so only its contents can make loading fail.
    QFile text(dir.filePath("tenvara-network.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();

    // Both a missing file and a file that is not a library must fail and give a non-empty reason.
    for (const QString& path : {dir.filePath("missing.so"), text.fileName()}) {
        QString why;
        EXPECT_EQ(NetworkModule::loadFrom(path, &why), nullptr) << path.toStdString();
        EXPECT_FALSE(why.isEmpty()) << path.toStdString();
    }
}

TEST(NetworkModule, FoundBesideTheProgramThenInTheInstalledLayout) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("bin") && root.mkpath("lib/tenvara"));
    const QString bin = root.filePath("bin");
    const QString beside = root.filePath("bin/tenvara-network.so");
    const QString installed = root.filePath("lib/tenvara/tenvara-network.so");

    // Neither: the path beside the program, which the error then names.
    EXPECT_EQ(NetworkModule::locate(bin), beside);
    // Opening for writing creates an empty file; an empty file is enough for locate to pick that
    // path.
    ASSERT_TRUE(QFile(installed).open(QIODevice::WriteOnly));
    EXPECT_EQ(NetworkModule::locate(bin), installed);
    // Once both files exist, the one beside the program wins over the installed layout.
    ASSERT_TRUE(QFile(beside).open(QIODevice::WriteOnly));
    EXPECT_EQ(NetworkModule::locate(bin), beside);
}

}  // namespace
}  // namespace tenvara
