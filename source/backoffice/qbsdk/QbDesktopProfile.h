#pragma once

#include <QString>

namespace bk {

// What the QuickBooks layers need of the application shell: the application
// object's identity, company file (or Point of Sale connection string) and
// XML folder with its copy service, and the QuickBooks desktop profile's
// qbXML version. Without one installed, the
// program's own objects serve it when they exist: the global oApp (names,
// company file, XML folder and its saveXML) and oBackOfficeApp (the qbXML
// version), read by name; without those the layer runs as the program
// alone, with no company file configured and no debug copies written. Trace,
// quiet mode and the application home come from AppServices.
class QbDesktopProfile {
public:
    virtual ~QbDesktopProfile() = default;

    // The installed profile, else the one over the global oApp when that
    // exists, else null. The caller of install keeps ownership.
    static QbDesktopProfile* installed();
    static void install(QbDesktopProfile* profile);

    // oApp
    virtual QString cAppName() const = 0;
    virtual QString cAppLongName() const = 0;
    virtual QString cQBFileName() const = 0;
    // The Point of Sale connection string this workstation is set to; empty
    // when it is to be built from the computer and its open company data.
    virtual QString cPOSConnectionString() const { return {}; }
    // The XML and log folder, ending with a separator.
    virtual QString cXMLPath() const = 0;
    // Writes the text into the XML folder under the file name (its folder
    // dropped), and also to "request.xml" or "response.xml" when the name
    // holds that word.
    virtual void saveXML(const QString& text, const QString& fileName) = 0;

    // oBackOfficeApp (defaults 7 and 0)
    virtual int nQBXMLMajorVersion() const { return 7; }
    virtual int nQBXMLMinorVersion() const { return 0; }
};

} // namespace bk
