#include "SecretBox.h"

#include "OptionsTestSupport.h"
#include "errorNumber.h"

namespace {

class SecretBoxTest : public opts::OptionsTest {};

TEST_F(SecretBoxTest, SealedValuesOpenOnlyWithTheInstallationKey)
{
    bk::SecretBox box(path(QStringLiteral("global/a.key")));
    const QString sealed = box.seal(QStringLiteral("p@ss wörd"));
    EXPECT_TRUE(bk::SecretBox::isSealed(sealed));
    EXPECT_NE(box.seal(QStringLiteral("p@ss wörd")), sealed) << "a fresh nonce each time";
    EXPECT_EQ(box.open(sealed), QStringLiteral("p@ss wörd"));
    EXPECT_EQ(bk::SecretBox(path(QStringLiteral("global/a.key"))).open(sealed), QStringLiteral("p@ss wörd"));

    QString altered = sealed;
    altered[altered.size() - 3] = altered.at(altered.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(box.open(altered));
    bk::SecretBox other(path(QStringLiteral("global/b.key")));
    other.seal(QStringLiteral("makes its key"));
    EXPECT_FALSE(other.open(sealed));
    EXPECT_FALSE(box.open(QStringLiteral("aesgcm:not base64!")));
}

TEST_F(SecretBoxTest, KeyFileDefaultsToTheGlobalFolderAndIsNeverReplaced)
{
    bk::SecretBox box;
    EXPECT_EQ(box.keyFile(), path(QStringLiteral("global/Wexmora.key")));
    const QString sealed = box.seal(QStringLiteral("x"));
    ASSERT_TRUE(QFile::exists(box.keyFile()));

    write(box.keyFile(), "short\n");
    bk::SecretBox reader;
    EXPECT_EQ(bk::test::errorNumber([&] { reader.open(sealed); }), bk::err::InvalidOperation);
    EXPECT_EQ(read(box.keyFile()), QByteArray("short\n"));

    services.setGlobalPath(QString());
    EXPECT_EQ(bk::test::errorNumber([] { bk::SecretBox().seal(QStringLiteral("x")); }), bk::err::InvalidOperation);
}

} // namespace
