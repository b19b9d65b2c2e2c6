#include "KeystrokeTestSupport.h"

#include "TextCompare.h"
#include "ksProduct.h"

#include <QFileInfo>

using namespace kstest;

namespace {

// Takes the blanks off both ends, since posPK is padded on the left; a text of blanks only gives
// an empty one.
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : bk::rtrim(s.substr(first));
}

const QString kExport = QStringLiteral("Wexmora Matrix Export.txt");

class KeystrokeProduct : public KeystrokeTest {
protected:
    std::unique_ptr<ksProduct> make()
    {
        auto reader = std::make_unique<ksProduct>();
        EXPECT_TRUE(reader->init());
        // Twenty quick attempts: the stand-in writes after 50 ms.
        reader->setProperty("nWaitInterval", 50);
        reader->setProperty("nTimeoutSeconds", 200);
        return reader;
    }
    // A reader of an export already in the Keystroke folder.
    std::unique_ptr<ksProduct> readExport(const QByteArray& bytes)
    {
        // The file has to be in place before query(). The result of query() is not checked here,
        // so a caller tests nFilterCount() before it reads a row.
        writeAll(ksFolder + kExport, bytes);
        auto reader = make();
        reader->setProperty("lNoExport", true);
        reader->query();
        return reader;
    }
    static std::string text(ksProduct& r, const char* field)
    {
        const bk::Value v = r.getValue(QString::fromLatin1(field));
        // Text can come padded to its field's width, so trailing blanks go before the comparison;
        // a value of another type is compared in its printed form.
        return v.isText() ? bk::rtrim(v.text()) : v.toString();
    }
};

struct RowCase {
    const char* key;       // the trimmed posPK
    double basePrice;
    const char* upc;
    bool taxable;
    const char* name;
    const char* label1; const char* text1;
    const char* label2; const char* text2;
};

// In the order of the cursor, which the loop walks in step. A key is item, cMatrixCodeSeparator
// and element: SHIRT, a point and RD give SHIRT.RD.
const RowCase kRows[] = {
    // An element without a price takes its header's; a 0-led UPC is not kept.
    {"SHIRT.RD", 19.99, "", true, "Tee Shirt", "Color", "Red", "Size", "Large"},
    {"SHIRT.BL", 21.50, "123456789012", true, "Tee Shirt", "Color", "Blue", "Size", "Small"}, // 12 digits stay
    {"SHIRT.GR", 19.99, "", true, "Tee Shirt", "Color", "Green", "Size", "Medium"},           // 10 digits do not
    // A plain item's size and option 3 become options 1 and 2, its name the back-office name.
    {"CAP", 9.99, "", false, "MESH BALL CAP", "Size", "L", "Option3", "Mesh"},
    // The cell led by character 240 arrives empty; 13 digits stay.
    {"MUG", 5.00, "4006381333931", true, "", "", "", "", ""},
};

TEST_F(KeystrokeProduct, TheMatrixExportBecomesOneProductPerElementAndIsMovedToTheXMLFolder)
{
    reportRunner(QStringLiteral("--fixture '") + fixture(QStringLiteral("matrix-export.txt")) + QLatin1Char('\''));
    auto reader = make();
    // query() returns the number of products, and -1 when the export never comes.
    ASSERT_EQ(reader->query(), 5) << reader->cErrorText().toStdString();

    const QList<QJsonObject> runs = calls();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(QDir(runs[0][QStringLiteral("cwd")].toString()), QDir(ksFolder));
    EXPECT_EQ(runs[0][QStringLiteral("args")].toVariant().toStringList(),
              (QStringList{"/d", "data", "/NOP", "DISPLAY=0", "cueid=\"WEB EXPORT\""}));
    EXPECT_TRUE(services.traces.contains(QStringLiteral("Requesting export from Keystroke:\r\n\tImport path: ") +
                                         ksFolder + QStringLiteral("\r\n\tDataset: data")));
    EXPECT_FALSE(QFileInfo::exists(ksFolder + kExport));
    EXPECT_EQ(readAll(xmlFolder + kExport), readAll(fixture(QStringLiteral("matrix-export.txt"))));

    reader->goTop();
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.key);
        ASSERT_FALSE(reader->eof());
        const bk::Value key = reader->getValue(QStringLiteral("posPK"));
        ASSERT_TRUE(key.isText());
        EXPECT_EQ(key.text().size(), 30u); // right-aligned to the field's width
        EXPECT_EQ(trimmed(key.text()), c.key);
        EXPECT_EQ(text(*reader, "sku"), c.key);
        EXPECT_DOUBLE_EQ(reader->getValue(QStringLiteral("basePrice")).toDouble(), c.basePrice);
        EXPECT_EQ(text(*reader, "upc"), c.upc);
        EXPECT_EQ(reader->getValue(QStringLiteral("taxable")).toBool(), c.taxable);
        EXPECT_EQ(text(*reader, "name"), c.name);
        EXPECT_EQ(text(*reader, "attribute1Label"), c.label1);
        EXPECT_EQ(text(*reader, "attributeText1"), c.text1);
        EXPECT_EQ(text(*reader, "attribute2Label"), c.label2);
        EXPECT_EQ(text(*reader, "attributeText2"), c.text2);
        EXPECT_EQ(text(*reader, "attribute3Label"), "");
        reader->skip();
    }
    EXPECT_TRUE(reader->eof());
    // 22 blanks and the 8 characters of SHIRT.BL fill the 30 of the field, so the seek is given
    // the key in its full stored form.
    EXPECT_TRUE(reader->seek(bk::Value(std::string(22, ' ') + "SHIRT.BL"), QStringLiteral("posPK")));
}

TEST_F(KeystrokeProduct, WithNoExportTheFileAlreadyThereIsReadAndStillMoved)
{
    reportRunner(QStringLiteral("--never"));
    QFile::copy(fixture(QStringLiteral("matrix-export.txt")), ksFolder + kExport);
    auto reader = make();
    reader->setProperty("lNoExport", true);
    // Running the export would first have deleted the file it found.
    EXPECT_EQ(reader->query(), 5);
    EXPECT_FALSE(QFileInfo::exists(ksFolder + kExport));
    EXPECT_TRUE(QFileInfo::exists(xmlFolder + kExport));
}

TEST_F(KeystrokeProduct, AnExportThatNeverComesFailsTheReadAfterTheAttempts)
{
    reportRunner(QStringLiteral("--never"));
    // An export of an earlier run must not be taken for this one.
    QFile::copy(fixture(QStringLiteral("matrix-export.txt")), ksFolder + kExport);
    auto reader = make();
    reader->setProperty("nTimeoutSeconds", 3);
    reader->setProperty("nWaitInterval", 10);
    EXPECT_EQ(reader->query(), -1);
    EXPECT_EQ(reader->reccount(), -1); // no cursor was made
    // The program was started even so, which shows that the read failed for want of a file and not
    // of a call.
    EXPECT_EQ(waitForCalls(1).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(xmlFolder + kExport));
}

TEST_F(KeystrokeProduct, AMatrixRowWithMoreThanThreeOptionsKeepsThreeAndNamesTheRestOnce)
{
    // The data row has more cells than the heading row, so cells are taken by position. There are
    // five labels but four values, and Band has none: past the third option the trace lists two
    // labels and one value.
    auto reader = readExport("Item\tTable\tElement\n"
                             "HAT\tCAPS\tX1\tHat\tHAT\t12\t\t\t\tColor,Size,Fit,Brim,Band\tRed,L,Loose,Flat\t\tTX\t1\t0\n");
    ASSERT_EQ(reader->nFilterCount(), 1);
    EXPECT_EQ(text(*reader, "attribute3Label"), "Fit");
    EXPECT_EQ(text(*reader, "attributeText3"), "Loose");
    const QStringList lines = services.traces.filter(QStringLiteral("more than three options"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("HAT.X1")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("labels Brim, Band; values Flat"))) << lines[0].toStdString();
}

TEST_F(KeystrokeProduct, TextsInKeystrokesCodePageArriveAsUtf8)
{
    // Both encodings stand in one row, so the choice cannot be made for the whole file. The single
    // byte E9 is no valid UTF-8 here and is read as Windows-1252; C3 89 is valid and stays.
    auto reader = readExport("Item\tTable\tElement\tWeb\tDescription\n"
                             "TEE\t\t\tCaf\xe9 Tee\tCAF\xc3\x89 TEE\n");
    ASSERT_EQ(reader->nFilterCount(), 1);
    EXPECT_EQ(text(*reader, "name"), "Caf\xc3\xa9 Tee");            // a Windows-1252 byte
    EXPECT_EQ(text(*reader, "backOfficeName"), "CAF\xc3\x89 TEE");  // already UTF-8: as it was
}

TEST_F(KeystrokeProduct, TheProgramSettingsNameTheProgramsInTheKeystrokeFolderUnlessGivenAFolder)
{
    struct Case { QVariant value; QString path; };
    const Case cases[] = {
        {QVariant(), ksFolder + QStringLiteral("ksr.exe")},
        {QStringLiteral("report.exe"), ksFolder + QStringLiteral("report.exe")},
        {QStringLiteral("/opt/ks/ksr"), QStringLiteral("/opt/ks/ksr")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // An invalid QVariant removes the dynamic property, so the first case asks for the default
        // name, ksr.exe. The last value holds a folder and is used as it is.
        profile.setProperty("cKSReportProgram", c.value);
        EXPECT_EQ(ksBizObj::programPath(QStringLiteral("cKSReportProgram"), QStringLiteral("ksr.exe")), c.path);
    }
}

} // namespace
