/*
 * Moves option values between a parent object's properties, a holder object per mode and an XML
 * file per mode. init settles the file names, has setup make the holders, then loads or writes
 * each mode; loadMode and saveMode do the work behind the public calls. A load runs from file to
 * holder to parent, while a save first pulls the parent into the holders and then writes the file.
 * Index 0 (User) and index 1 (Global) select the entry in the per-mode arrays. What a load leaves
 * in m_unreadable and m_unopened decides what a later save may write.
 */
#include "bkOptionsMgr.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Value.h"
#include "optionfiles.h"
#include "textutils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

#include <sstream>

namespace {

const QString kOrigin = QStringLiteral("bkOptionsMgr");

// The element (or attribute) name and the type letter of a listed name.
void nameAndType(const QString& property, std::string& element, char& type)
{
    // cAppName gives type 'c' and element appname; _filter_name gives 'c' and name; _name, with no
    // second underscore, gives name. Listed names that differ only in type letter or case share
    // one element, so cSize and nSize cannot be kept apart in the same file.
    const QString lower = property.toLower();
    if (lower.startsWith(QLatin1Char('_'))) {
        const qsizetype second = lower.indexOf(QLatin1Char('_'), 1);
        element = lower.mid(second < 0 ? 1 : second + 1).toStdString();
        type = 'c';
        return;
    }
    element = lower.mid(1).toStdString();
    type = lower.isEmpty() ? '\0' : lower.at(0).toLatin1();
}

QString trimBlanks(const QString& s)
{
    // Only spaces are removed; tabs and line breaks at the ends stay, unlike with
    // QString::trimmed.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QVariant emptyOf(char type)
{
    // A typed empty value is needed because QObject::setProperty with an invalid QVariant removes
    // a dynamic property instead of setting it. Other letters count as text.
    switch (type) {
    case 'l': return false;
    case 'd': return QDate();
    case 't': return QDateTime();
    case 'n': return 0.0;
    case 'i': return 0;
    default: return QString();
    }
}

// Writes the form that readValue takes back, so the two must change together. Text options are
// escaped here and again by pugixml when the document is saved; a load undoes both in the opposite
// order.
std::string valueText(const QVariant& v, char type, const bkHTML& html)
{
    const bk::Value value = bk::QObjectAdapter::toValue(v);
    switch (type) {
    case 'c': return html.escape(trimBlanks(v.toString()).toStdString());
    case 'l': return v.toBool() ? "Y" : "N";
    case 't':
        // The value's own kind may differ from the type letter: a plain date under 't' is widened
        // by fromDate, and under 'd' a date-time is cut to its date. Empty dates give empty text.
        if (value.isDateTime() && !value.dateTime().isEmpty()) return bk::formatDateTime(value.dateTime(), true);
        if (value.isDate() && !value.date().isEmpty())
            return bk::formatDateTime(bk::DateTime::fromDate(value.date()), true);
        return {};
    case 'd':
        if (value.isDate() && !value.date().isEmpty()) return bk::formatDate(value.date(), true);
        if (value.isDateTime() && !value.dateTime().isEmpty()) return bk::formatDate(value.dateTime().date(), true);
        return {};
    case 'n':
        return bk::numberToText(value.isNumeric() ? value.toDouble() : bk::val(value.toString()));
    case 'i':
        return std::to_string(value.isNumeric() ? value.toInt() : int64_t(bk::val(value.toString())));
    default: return v.toString().toStdString();
    }
}

// Invalid for a type that is written but never read back.
QVariant readValue(const char* text, char type, const bkHTML& html)
{
    const std::string_view s(text);
    switch (type) {
    case 'c': return QString::fromStdString(html.unEscape(s));
    // The comparison is exact, so a lower-case y, an N or an empty element reads as false.
    case 'l': return s == "Y" || s == "T" || s == "YT";
    case 't': return bk::QObjectAdapter::toVariant(bk::Value(bk::parseDateTime(s)));
    case 'd': return bk::QObjectAdapter::toVariant(bk::Value(bk::parseDate(s)));
    case 'n': return bk::val(s);
    case 'i': return QVariant::fromValue<qlonglong>(qlonglong(bk::val(s)));
    default: return {};
    }
}

QStringList splitList(const QString& list)
{
    QStringList names;
    // SkipEmptyParts drops only parts of no length, so the trimmed test is what removes a blank
    // one: "cName, ,nSize" gives cName and nSize.
    for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) names << n.trimmed();
    return names;
}

} // namespace

bkOptionsMgr::bkOptionsMgr(QObject* parent) : bkCustom(parent) { m_name = QStringLiteral("bkOptionsMgr"); }

bkOptionsMgr::~bkOptionsMgr() = default;

void bkOptionsMgr::trace(const QString& message, bool verbose) const
{
    bk::AppServices::current().trace(message, kOrigin, true, verbose);
}

bool bkOptionsMgr::init(const QVariantList& values)
{
    // On an empty list value(0) yields an invalid QVariant instead of reading out of range. If no
    // object comes of it, the other init falls back on the QObject parent.
    return init(bk::QObjectAdapter::objectOf(values.value(0)), {});
}

bool bkOptionsMgr::init(QObject* parentObject, const Configure& configure)
{
    return guard("init", [&]() -> bool {
        bk::AppServices& app = bk::AppServices::current();
        m_oParent = parentObject ? parentObject : parent();
        if (!m_oParent) {
            app.postMessage(QStringLiteral("bkOptionsMgr.init\nReference to parent must be passed."));
            return false;
        }
        trace(QStringLiteral("Loading Options Manger") +
              (app.lTraceVerbose() ? QString() : QStringLiteral(" (to see Options Manager detail, use verbose)")));
        m_aModes = {QStringLiteral("User"), QStringLiteral("Global")};
        if (configure) configure(*this);

        // Before any file is read: the defaults fill what a file lacks and
        // are what a first run writes.
        bk::callMethod(m_oParent, "setPropertyDefaults");

        // The names count as configured only as a set: if one is empty, all four are replaced
        // below, provided the parent's cAppName is a string. The key may be missing as long as
        // encryption is off.
        const bool keepFiles = !m_cPrefsFileUser.isEmpty() && !m_cPrefsFileGlobal.isEmpty() &&
                               !m_cXMLHeader.isEmpty() && (!m_cEncryptKey.isEmpty() || !m_lEncrypt);
        if (!keepFiles) {
            const QVariant appName = bk::QObjectAdapter::readProperty(m_oParent, "cAppName");
            if (appName.typeId() == QMetaType::QString) {
                // For a cAppName of "My App" the files become "My App.xml" under the parent's home
                // and "My AppGlobal.xml" with no folder. The root element becomes MyApp, because
                // an XML name cannot hold a space.
                const QString name = appName.toString();
                const QString home = bk::callTextMethod(m_oParent, "getAppHome").value_or(QString());
                m_cPrefsFileUser = home + name + QStringLiteral(".xml");
                m_cPrefsFileGlobal = name + QStringLiteral("Global.xml");
                m_cXMLHeader = QStringLiteral("<") + QString(name).remove(QLatin1Char(' ')) + QStringLiteral("/>");
                m_cEncryptKey = name;
            }
        }
        // A mode with an empty list may go without a file. This runs before setup, so a refusal
        // leaves no new holders behind.
        for (int m = 0; m < 2; ++m) {
            if (!listOf(m).isEmpty() && fileOf(m).isEmpty()) {
                app.postMessage(QStringLiteral("bkOptionsMgr.init\nNo prefs file specified."));
                return false;
            }
        }

        trace(QStringLiteral("Getting HTML object"), true);
        // loadMode and saveMode dereference m_html unchecked, so it has to exist before the loop
        // below.
        m_html = std::make_unique<bkHTML>();
        setup();

        // User goes first, and the path is fetched anew on each pass, so an afterLoadOptions
        // override that runs for User can still change where Global is looked for. The results are
        // not tested: an unreadable file does not make init fail, and the parent goes on with its
        // defaults.
        for (int m = 0; m < 2; ++m) {
            const QString& file = fileOf(m);
            // A first run writes the parent's defaults.
            if (!file.isEmpty() && !QFileInfo::exists(file)) saveMode(m);
            else loadMode(m);
        }
        trace(QStringLiteral("Init complete"), true);
        return true;
    });
}

bool bkOptionsMgr::isSecret(const QString& name) const
{
    return splitList(m_cSecretList).contains(name, Qt::CaseInsensitive);
}

bk::SecretBox& bkOptionsMgr::secretBox()
{
    // Made on first use, so m_cKeyFile must be set before the first secret is sealed or opened; a
    // later change has no effect on the existing box.
    if (!m_secretBox) m_secretBox = std::make_unique<bk::SecretBox>(m_cKeyFile);
    return *m_secretBox;
}

int bkOptionsMgr::modeIndex(const QString& mode) const
{
    // The result indexes m_holders, m_names, m_unreadable and m_unopened, and must match the order
    // of m_aModes.
    if (mode.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0) return 0;
    if (mode.compare(QLatin1String("Global"), Qt::CaseInsensitive) == 0) return 1;
    throw bkRuntimeError(bk::err::InvalidArgument, "Unknown options mode '" + mode.toStdString() + "'.");
}

bool bkOptionsMgr::load(const QString& mode)
{
    return guard("load", [&]() -> bool {
        if (!mode.isEmpty()) return loadMode(modeIndex(mode));
        // Both loads run before the results are combined; with a direct && a failed User file
        // would keep Global from being loaded.
        const bool user = loadMode(0);
        const bool global = loadMode(1);
        return user && global;
    });
}

bool bkOptionsMgr::save(const QString& mode)
{
    return guard("save", [&]() -> bool {
        // Cleared once here and not in saveMode, so that the message of a refused User save
        // survives a Global save that succeeds.
        m_cErrorText.clear();
        if (!mode.isEmpty()) return saveMode(modeIndex(mode));
        const bool user = saveMode(0);
        const bool global = saveMode(1);
        return user && global;
    });
}

bool bkOptionsMgr::loadOptions(const QString& mode)
{
    return guard("loadOptions", [&] { return loadMode(modeIndex(mode)); });
}

bool bkOptionsMgr::saveOptions(const QString& mode)
{
    return guard("saveOptions", [&] { return saveMode(modeIndex(mode)); });
}

void bkOptionsMgr::setup()
{
    for (int m = 0; m < 2; ++m) {
        trace(QStringLiteral("Setting up ") + m_aModes.value(m) + QStringLiteral(" mode"), true);
        // Running setup again discards the old holders, so pointers obtained from oPrefsUser or
        // oPrefsGlobal do not outlive it. A mode with an empty list is left with a null holder,
        // which the other methods take as nothing to do.
        delete m_holders[m].data();
        m_holders[m] = nullptr;
        m_names[m] = splitList(listOf(m));
        if (m_names[m].isEmpty()) continue;
        auto* holder = new QObject(this);
        for (const QString& name : m_names[m]) {
            std::string element;
            char type;
            nameAndType(name, element, type);
            const QVariant v = bk::QObjectAdapter::readProperty(m_oParent, name.toStdString());
            // Holder properties are dynamic and keep the spelling used in the list. A listed name
            // the parent cannot supply starts out empty in its type.
            holder->setProperty(name.toUtf8().constData(), v.isValid() ? v : emptyOf(type));
        }
        m_holders[m] = holder;
    }
}

void bkOptionsMgr::refresh()
{
    for (int m = 0; m < 2; ++m) {
        if (!m_holders[m]) continue;
        for (const QString& name : m_names[m]) {
            const QVariant v = bk::QObjectAdapter::readProperty(m_oParent, name.toStdString());
            // An invalid value would delete the holder's property, so the holder keeps what it has
            // when the parent gives none.
            if (v.isValid()) m_holders[m]->setProperty(name.toUtf8().constData(), v);
        }
    }
}

void bkOptionsMgr::refreshParent()
{
    if (!m_oParent) return;
    // Both holders are written whichever mode was just loaded, so parent values changed since the
    // last refresh give way to those in the holders.
    for (int m = 0; m < 2; ++m) {
        if (!m_holders[m]) continue;
        for (const QString& name : m_names[m])
            bk::QObjectAdapter::writeProperty(m_oParent, name.toStdString(),
                                              m_holders[m]->property(name.toUtf8().constData()));
    }
    bk::callMethod(m_oParent, "refresh");
}

bool bkOptionsMgr::loadMode(int m)
{
    QObject* holder = m_holders[m];
    if (!holder) return true;
    const QString& mode = m_aModes.at(m);
    const QString file = fileOf(m);
    trace(QStringLiteral("Loading ") + mode + QStringLiteral(" mode"), true);
    m_cErrorText.clear();

    pugi::xml_document doc;
    if (QFileInfo::exists(file)) {
        trace(QStringLiteral("Loading XML (") + mode + QStringLiteral(")"), true);
        std::string text = bk::readWholeFile(file).toStdString();
        QString why;
        const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
        if (blank) {
            // Text lacking either angle bracket cannot be XML and is taken as scrambled, whatever
            // m_lEncrypt says. A clear file therefore still loads after encryption is switched on,
            // and a scrambled one after it is switched off.
            why = QStringLiteral("the file is empty");
        } else if (text.find('<') == std::string::npos || text.find('>') == std::string::npos) {
            if (m_cEncryptKey.size() < 2) {
                why = QStringLiteral("the file is scrambled and no key is set");
            } else {
                trace(QStringLiteral("Descrambling XML (") + mode + QStringLiteral(")"), true);
                // The result is not checked here; text that does not come out as XML is caught by
                // the parse below and reported as unreadable.
                text = m_cast.decrypt(text, m_cEncryptKey.toStdString());
            }
        }
        if (why.isEmpty()) {
            const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
            if (!parsed) why = QString::fromLatin1(parsed.description());
            else if (!doc.document_element()) why = QStringLiteral("the file holds no element");
        }
        // A file that cannot be read never resets what is in use: the
        // values stay as they are (defaults included, or the database back
        // end would switch). Nor is it saved over until it is read again or
        // removed: at start those values are the defaults, and the global
        // file is every workstation's.
        m_unreadable[m] = !why.isEmpty();
        if (!why.isEmpty()) {
            m_cErrorText = bk::unreadableOptionsText(file, why);
            trace(m_cErrorText);
            trace(QStringLiteral("Calling afterLoadOptions()"), true);
            afterLoadOptions(mode);
            return false;
        }
    } else {
        m_unreadable[m] = false;
        m_lFirstRun = true;
        trace(QStringLiteral("Loading XML header"), true);
        // The bare header holds none of the listed values, so the loop below changes nothing and
        // the parent gets back what the holders already have.
        doc.load_string(m_cXMLHeader.toStdString().c_str());
    }

    const pugi::xml_node root = doc.document_element();
    // The file itself decides the layout, not m_lUseNodeCentricXML, so a file saved in the other
    // layout still loads. One attribute on the root is enough to have every value sought among the
    // attributes.
    const bool attributes = root && root.first_attribute();
    bool readInClear = false;
    for (const QString& name : m_names[m]) {
        std::string element;
        char type;
        nameAndType(name, element, type);
        const char* text = nullptr;
        if (attributes) {
            if (const pugi::xml_attribute a = root.attribute(element.c_str())) text = a.value();
        } else if (root) {
            if (const pugi::xml_node n = root.child(element.c_str())) text = n.text().get();
        }
        // An option absent from the file keeps the holder's value, which is how newly listed
        // options get their defaults. An element that is present but empty does overwrite it.
        if (!text) continue;
        QVariant v = readValue(text, type, *m_html);
        if (v.isValid() && isSecret(name)) {
            // Forgets what an earlier load kept, so that a save cannot bring back a sealed text
            // the file no longer holds.
            m_unopened[m].erase(name.toLower());
            const QString stored = v.toString();
            if (bk::SecretBox::isSealed(stored)) {
                std::optional<QString> plain;
                // A box that throws and one that returns nothing are treated alike: one bad secret
                // does not stop the other options from loading.
                try {
                    plain = secretBox().open(stored);
                } catch (const bkRuntimeError& e) {
                    trace(QString::fromStdString(e.message()));
                }
                if (!plain) {
                    // Never traced: only that it did not open.
                    trace(QStringLiteral("The stored value of ") + name +
                          QStringLiteral(" cannot be deciphered; it is kept as stored."));
                    m_unopened[m][name.toLower()] = stored;
                }
                // The holder and the parent see an empty text; the sealed original lives on only
                // in m_unopened, where saveMode finds it.
                v = plain.value_or(QString());
            } else if (!trimBlanks(stored).isEmpty()) {
                readInClear = true;
            }
        }
        if (v.isValid()) holder->setProperty(name.toUtf8().constData(), v);
    }
    trace(QStringLiteral("Refreshing parent"), true);
    refreshParent();
    trace(QStringLiteral("Calling afterLoadOptions()"), true);
    afterLoadOptions(mode);
    // A file of an older version holds its secrets in clear, and an
    // unattended run never saves the options: it is sealed now.
    if (readInClear) {
        trace(QStringLiteral("Sealing the secrets an older version stored in clear (") + mode + QStringLiteral(")"));
        try {
            // This has to follow refreshParent: saveMode starts by copying the parent into the
            // holders, and would otherwise overwrite the loaded values with the old ones. A
            // run-time error here is only traced, and the load still counts as successful.
            saveMode(m);
        } catch (const bkRuntimeError& e) {
            trace(QString::fromStdString(e.message()));
        }
    }
    return true;
}

bool bkOptionsMgr::saveMode(int m)
{
    QObject* holder = m_holders[m];
    // A mode without listed names has no holder and counts as saved, so save() for both modes can
    // succeed with just one list in use.
    if (!holder) return true;
    const QString& mode = m_aModes.at(m);
    trace(QStringLiteral("Saving ") + mode + QStringLiteral(" mode"), true);
    // The file's existence is tested again at each save, so removing the bad file is enough to
    // lift the block without a new load.
    if (m_unreadable[m] && QFileInfo::exists(fileOf(m))) {
        m_cErrorText = bk::notSavedOverText(fileOf(m));
        trace(m_cErrorText);
        return false;
    }
    // The parent's values win: a change made directly on a holder is lost here unless
    // refreshParent has passed it on first.
    refresh();

    // Always from the empty root: the file holds the listed values only.
    pugi::xml_document doc;
    doc.load_string(m_cXMLHeader.toStdString().c_str());
    pugi::xml_node root = doc.document_element();
    if (!root)
        throw bkRuntimeError(bk::err::InvalidOperation,
                             "The options header '" + m_cXMLHeader.toStdString() + "' is not an XML element.");
    for (const QString& name : m_names[m]) {
        std::string element;
        char type;
        nameAndType(name, element, type);
        const QVariant value = holder->property(name.toUtf8().constData());
        std::string text;
        // A non-empty secret is sealed afresh; otherwise the text that did not open goes back
        // unchanged; with neither, the element is written empty.
        if (isSecret(name)) {
            const QString plain = trimBlanks(value.toString());
            const auto kept = m_unopened[m].find(name.toLower());
            if (!plain.isEmpty()) text = secretBox().seal(plain).toStdString();
            else if (kept != m_unopened[m].end()) text = kept->second.toStdString();
        } else {
            text = valueText(value, type, *m_html);
        }
        if (m_lUseNodeCentricXML) root.append_child(element.c_str()).text().set(text.c_str());
        else root.append_attribute(element.c_str()).set_value(text.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string text = out.str();
    if (m_lEncrypt) {
        trace(QStringLiteral("Encrypting XML (") + mode + QStringLiteral(")"), true);
        text = m_cast.encrypt(text, m_cEncryptKey.toStdString());
    }
    trace(QStringLiteral("Saving XML (") + mode + QStringLiteral(")"), true);
    // Throws when the write fails, so the two steps after it run only once the new content is in
    // place, and a failed save loses no kept secret.
    bk::writeFileAtomically(fileOf(m), QByteArray::fromStdString(text));
    m_unreadable[m] = false;
    // A secret given anew replaces what did not open.
    for (auto it = m_unopened[m].begin(); it != m_unopened[m].end();) {
        // The keys of m_unopened are in lower case while the holder keeps the list's spelling, so
        // the real property name is looked up first: cpassword has to find cPassword.
        const QVariant given = holder->property(bk::QObjectAdapter::findProperty(holder, it->first.toStdString()).constData());
        it = trimBlanks(given.toString()).isEmpty() ? std::next(it) : m_unopened[m].erase(it);
    }
    return true;
}
