/*
 * Moves option values between a target object's properties and two JSON files, driven by the rows
 * that registerOption collects. A load reads one file into a record, converts each entry to the
 * type of its default, deciphers it where the row asks for that and writes it to the target. A
 * save goes the other way and builds a new record from the target. The two halves share
 * m_unreadable and m_kept: the load records there what it could not read or decipher, and the save
 * consults them before it replaces anything. Problems collect in m_cErrorText through note.
 */
#include "bkOptionsJSON.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Value.h"
#include "bkwJSONSerializer.h"
#include "jsontext.h"
#include "optionfiles.h"
#include "textutils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

namespace {

// The position is the scope number that rowsOf, fileOf, m_unreadable and m_kept are indexed by: 0
// is user, 1 is global.
const char* const kScopes[2] = {"user", "global"};

enum class Kind { Text, Number, Logical, Date, DateTime, Other };

Kind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return Kind::Text;
    case QMetaType::Bool: return Kind::Logical;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Number;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QDateTime: return Kind::DateTime;
    default: return Kind::Other;
    }
}

// 3.0 becomes the integer 3, while 2.5 stays a double.
QVariant numberVariant(double d)
{
    // Whole numbers stay integers, so an integer property takes them as is.
    if (d == double(qlonglong(d))) return QVariant::fromValue<qlonglong>(qlonglong(d));
    return d;
}

// A file value in the type of the registered default.
QVariant convertTo(const bk::Value& v, const QVariant& defaultValue)
{
    // The default's type decides, not the file's. A value that cannot be converted gives the empty
    // value of that type (empty text, 0, false or an empty date), not the registered default. A
    // JSON true read for a number option gives 1.
    switch (kindOf(defaultValue)) {
    case Kind::Text:
        if (v.isText()) return QString::fromStdString(v.text());
        if (v.isLogical()) return v.logical() ? QStringLiteral("true") : QStringLiteral("false");
        if (v.isNumber()) return QString::fromStdString(v.kind() == bk::Value::Kind::Integer
                                                            ? std::to_string(v.integer())
                                                            : bk::numberToText(v.number()));
        return QString();
    case Kind::Number:
        if (v.kind() == bk::Value::Kind::Integer) return QVariant::fromValue<qlonglong>(v.integer());
        if (v.isNumeric()) return v.toDouble();
        if (v.isLogical()) return v.logical() ? 1 : 0;
        if (v.isText()) return numberVariant(bk::val(v.text()));
        return 0;
    case Kind::Logical:
        if (v.isLogical()) return v.logical();
        if (v.isNumeric()) return v.toDouble() != 0;
        if (v.isText()) {
            // Blanks around the word and its case do not matter, so " yes " is true; a word
            // outside the list, such as "on", is false.
            const QString t = QString::fromStdString(v.text()).trimmed().toUpper();
            return t == QLatin1String("TRUE") || t == QLatin1String(".T.") || t == QLatin1String("T") ||
                   t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1");
        }
        return false;
    case Kind::Date:
        return bk::QObjectAdapter::toVariant(bk::Value(v.isText() ? bk::parseDate(v.text()) : bk::Date{}));
    case Kind::DateTime:
        return bk::QObjectAdapter::toVariant(
            bk::Value(v.isText() ? bk::parseDateTime(v.text()) : bk::DateTime{}));
    case Kind::Other: break;
    }
    return bk::QObjectAdapter::toVariant(v);
}

// Tells whether a file value can be taken without conversion. JSON has no date type, so dates
// answer false here and go through convertTo, which parses their text.
bool sameKind(const bk::Value& v, const QVariant& defaultValue)
{
    switch (kindOf(defaultValue)) {
    case Kind::Text: return v.isText();
    case Kind::Number: return v.isNumeric();
    case Kind::Logical: return v.isLogical();
    default: return false;
    }
}

// An empty date is written as empty text, not as null, so that it reads back
// as an empty date.
bk::Value jsonValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) return bk::Value(bk::Date{});
    if (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) return bk::Value(bk::DateTime{});
    return bk::QObjectAdapter::toValue(v);
}

// Removes trailing space characters only; tabs and line breaks stay. Text made of spaces alone
// becomes empty, which saveScope relies on to recognise an unset secret.
QString rtrimBlanks(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.left(e);
}

// Throws for an unknown scope, so readOptionsFile, writeOptionsFile and getArray fail loudly. load
// and save compare the names themselves and do not come through here.
int scopeIndex(const QString& scope)
{
    for (int i = 0; i < 2; ++i)
        if (scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0) return i;
    throw bkRuntimeError(bk::err::InvalidArgument, "Unknown options scope '" + scope.toStdString() + "'.");
}

} // namespace

bkOptionsJSON::bkOptionsJSON(QObject* parent) : bkCustom(parent) { m_name = QStringLiteral("bkOptionsJSON"); }

bkOptionsJSON::~bkOptionsJSON() = default;

// value(0) gives an invalid variant for an empty list, so a call without values needs no check of
// its own.
bool bkOptionsJSON::init(const QVariantList& values) { return init(bk::QObjectAdapter::objectOf(values.value(0))); }

bool bkOptionsJSON::init(QObject* parentObject)
{
    return guard("init", [&]() -> bool {
        // The QObject parent wins over the argument. The target must be set and the options
        // registered before the load, which walks the rows and writes to that target.
        m_oParent = parent() ? parent() : parentObject;
        registerOptions();
        updateCounts();
        if (m_lAutoLoad) load();
        return true;
    });
}

// Rows are appended without looking for the same name; of two rows with one name in a scope, the
// later is applied last at a load.
void bkOptionsJSON::registerOption(const QString& name, const QVariant& defaultValue, bool userScope, bool encrypted)
{
    (userScope ? m_userOptions : m_globalOptions).push_back({name, defaultValue, encrypted});
}

void bkOptionsJSON::updateCounts()
{
    // The counts are taken here and do not follow later registrations; call this again after
    // registering more options.
    m_nCountGlobal = int(m_globalOptions.size());
    trace(QStringLiteral("Updated Global counts"));
    m_nCountUser = int(m_userOptions.size());
    trace(QStringLiteral("Updated User counts"));
}

void bkOptionsJSON::getArray(std::vector<Option>& rows, const QString& scope) const
{
    rows = rowsOf(scopeIndex(scope));
}

bool bkOptionsJSON::load(const QString& scope)
{
    return guard("load", [&]() -> bool {
        m_cErrorText.clear();
        // loadScope stands before "&& ok", so the global file is still loaded when the user file
        // has failed, and messages from both end up in m_cErrorText.
        bool ok = true;
        for (int i = 0; i < 2; ++i)
            if (scope.isEmpty() || scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0)
                ok = loadScope(i) && ok;
        return ok;
    });
}

bool bkOptionsJSON::save(const QString& scope)
{
    return guard("save", [&]() -> bool {
        m_cErrorText.clear();
        bool ok = true;
        for (int i = 0; i < 2; ++i)
            if (scope.isEmpty() || scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0)
                ok = saveScope(i) && ok;
        return ok;
    });
}

bool bkOptionsJSON::loadScope(int i)
{
    const QString scope = QLatin1String(kScopes[i]);
    trace(QStringLiteral("Loading ") + scope + QStringLiteral(" options..."));
    // A copy, so that the loop below stays valid even if code run by a property write registers
    // further options.
    const std::vector<Option> rows = rowsOf(i);
    bool deciphered = true;
    if (!rows.empty()) {
        const bk::RecordPtr file = readOptionsFile(scope);
        // An unreadable file (cut off, hand-edited) leaves the target as it
        // is and is not saved over: defaults here would silently replace the
        // installation's settings, the database back end among them.
        m_unreadable[i] = !file;
        if (!file) return false;
        QObject* t = target();
        // With no file and lNoDefaults set, the target's present values stay and become the first
        // content of the file written below. This reads m_lNoFile, which readOptionsFile has just
        // set for this scope.
        const bool apply = !(m_lNoFile && m_lNoDefaults);
        for (const Option& row : rows) {
            const std::string name = row.name.toStdString();
            // An option missing from the file takes its default, so a newly registered option
            // works with a file written before it existed.
            QVariant value = row.defaultValue;
            if (file->hasProperty(name)) {
                const bk::Value v = file->get(name);
                value = sameKind(v, row.defaultValue) ? bk::QObjectAdapter::toVariant(v) : convertTo(v, row.defaultValue);
            }
            // The false is a placeholder that makes the property exist; when values are applied,
            // the writes below replace it.
            if (!bk::QObjectAdapter::hasProperty(t, name)) bk::QObjectAdapter::writeProperty(t, name, false);
            if (!apply) continue;
            if (row.encrypted) {
                // This may be the default as well as a file value, which is why the default of
                // such an option must be held enciphered or empty.
                const QString stored = value.toString();
                QString keyTrouble;
                const std::optional<QString> plain = decipher(stored, keyTrouble);
                if (!plain) {
                    // The stored text is what a save writes back for as long
                    // as the target keeps the value it has now: a secret that
                    // cannot be read is never replaced by an empty one.
                    deciphered = false;
                    if (!keyTrouble.isEmpty())
                        note(keyTrouble + QStringLiteral(" The enciphered settings are kept as stored."));
                    else
                        note(QStringLiteral("The stored value of ") + row.name + QStringLiteral(" cannot be deciphered") +
                             (bk::SecretBox::isSealed(stored) ? QStringLiteral(" with the key file ") +
                                                                    QDir::toNativeSeparators(secretBox().keyFile())
                                                              : QString()) +
                             QStringLiteral("; it is kept as stored."));
                    // A target that holds no text yet, such as the placeholder false, gets empty
                    // text; text it already holds is left alone.
                    if (bk::QObjectAdapter::readProperty(t, name).typeId() != QMetaType::QString)
                        bk::QObjectAdapter::writeProperty(t, name, QString());
                    // The value is read back from the target rather than assumed, because
                    // saveScope compares the property with exactly this value to see whether it
                    // was changed.
                    m_kept[i][row.name] = {stored, bk::QObjectAdapter::readProperty(t, name)};
                    continue;
                }
                // Once a value can be read, an older kept text must go, or a later save could
                // write it back in place of the current secret.
                m_kept[i].erase(row.name);
                value = *plain;
            }
            bk::QObjectAdapter::writeProperty(t, name, value);
        }
        // A missing file is created only after the rows are applied, so it holds the values now in
        // force. The missing file also cleared m_unreadable, so this save is not refused.
        if (m_lNoFile && !saveScope(i)) return false;
    }
    trace(scope + QStringLiteral(" options loaded"));
    return deciphered;
}

bool bkOptionsJSON::saveScope(int i)
{
    const std::vector<Option>& rows = rowsOf(i);
    // A scope without registered options counts as saved, and its file is not touched.
    if (rows.empty()) return true;
    const QString scope = QLatin1String(kScopes[i]);
    // The file is looked for at each save, so removing the damaged one is enough to let the next
    // save write a new one without a reload.
    if (m_unreadable[i] && QFileInfo::exists(fileOf(i))) {
        note(bk::notSavedOverText(fileOf(i)));
        return false;
    }
    QObject* t = target();
    // The record starts empty and takes registered options only, so other entries in the existing
    // file are gone after the save.
    auto options = bk::Record::make();
    QStringList sealedAnew;
    for (const Option& row : rows) {
        const std::string name = row.name.toStdString();
        QVariant value = row.defaultValue; // an enciphered default is written as held
        if (bk::QObjectAdapter::hasProperty(t, name)) {
            value = bk::QObjectAdapter::readProperty(t, name);
            if (row.encrypted) {
                const auto kept = m_kept[i].find(row.name);
                // If the load kept stored text S and left the property empty, an unchanged empty
                // property writes S back; once the user enters a new secret the values differ and
                // the new one is sealed.
                if (kept != m_kept[i].end() && kept->second.given == value) {
                    value = kept->second.stored;
                } else if (m_sealEmptySecrets || !rtrimBlanks(value.toString()).isEmpty()) {
                    // Unless asked otherwise an empty secret needs no key: it
                    // is written as empty.
                    try {
                        value = encrypt(value.toString());
                    } catch (const bkRuntimeError& e) {
                        note(QString::fromStdString(e.message()) + QStringLiteral(" The ") + scope +
                             QStringLiteral(" options are not saved."));
                        // Leaving before writeOptionsFile keeps the whole file as it was,
                        // including the options that need no key.
                        return false;
                    }
                    // The names are only collected here; their kept texts must outlast a save that
                    // fails further on.
                    sealedAnew << row.name;
                } else {
                    value = QString();
                }
            }
        }
        options->set(name, jsonValue(value));
    }
    // The write comes first: if it throws, the kept texts and the unreadable mark remain for the
    // next attempt.
    writeOptionsFile(options, scope);
    m_unreadable[i] = false;
    for (const QString& name : sealedAnew) m_kept[i].erase(name);
    return true;
}

bk::RecordPtr bkOptionsJSON::readOptionsFile(const QString& scope)
{
    const QString path = fileOf(scopeIndex(scope));
    // An unset path counts as a missing file when reading, whereas writeOptionsFile throws for it.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        trace(QStringLiteral("Options file (") + path + QStringLiteral(") does not exist"));
        m_lNoFile = true;
        return bk::Record::make();
    }
    trace(QStringLiteral("Reading options file (") + path + QStringLiteral(")"));
    // Cleared before the text is examined, so a file that exists but is damaged is not taken for a
    // missing one, which loadScope would write at once.
    m_lNoFile = false;
    const QByteArray text = bk::readWholeFile(path);
    bkwJSONSerializer json;
    QString why;
    bk::RecordPtr options;
    // An empty file is what a save cut off by a crash leaves behind, not a
    // wish for defaults.
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("the file is empty");
    } else {
        const bk::Value v = json.deserializeJSON(text.toStdString());
        // Text that does not parse and valid JSON of another shape, such as a lone number, both
        // leave options null. The serializer's own message is preferred when it has one.
        if (v.isObject()) options = std::dynamic_pointer_cast<bk::Record>(v.object());
        if (!options)
            why = json.cErrorText.empty() ? QStringLiteral("it does not hold a JSON object")
                                          : QString::fromStdString(json.cErrorText);
    }
    if (!why.isEmpty()) {
        note(bk::unreadableOptionsText(path, why));
    }
    return options;
}

bool bkOptionsJSON::writeOptionsFile(const bk::RecordPtr& options, const QString& scope)
{
    const QString path = fileOf(scopeIndex(scope));
    if (path.isEmpty())
        throw bkRuntimeError(bk::err::InvalidOperation, "No file is set for the " + scope.toStdString() + " options.");
    bkwJSONSerializer json;
    // The full text is made before any folder or file is touched, so a failure in serializing
    // leaves the disk as it was.
    const std::string text = bk::formatjson(json.serialize(options));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        trace(QStringLiteral("Making folder (") + folder + QStringLiteral(")"));
        // mkpath makes missing parent folders too and succeeds if the folder has appeared in the
        // meantime, for example made by another workstation.
        if (!QDir().mkpath(folder))
            throw bkRuntimeError(bk::err::FileAccessDenied,
                                 "The folder " + QDir::toNativeSeparators(folder).toStdString() + " cannot be made.");
    }
    trace(QStringLiteral("Writing options file (") + path + QStringLiteral(")"));
    bk::writeFileAtomically(path, QByteArray::fromStdString(text));
    return QFileInfo::exists(path);
}

bk::SecretBox& bkOptionsJSON::secretBox()
{
    // The box is made at first use with the key file path of that moment. Set cKeyFile before the
    // first seal or open; a later change does not reach the existing box.
    if (!m_secretBox) m_secretBox = std::make_unique<bk::SecretBox>(m_cKeyFile);
    return *m_secretBox;
}

// Trailing blanks are not recoverable: "abc  " is sealed as "abc" and opens as "abc".
QString bkOptionsJSON::encrypt(const QString& text) { return secretBox().seal(rtrimBlanks(text)); }

QString bkOptionsJSON::decrypt(const QString& text)
{
    QString keyTrouble;
    if (const std::optional<QString> plain = decipher(text, keyTrouble)) return *plain;
    // Unlike loadScope, this keeps no stored text for a later save; the caller gets an empty
    // string and finds the reason in cErrorText.
    note((keyTrouble.isEmpty() ? QStringLiteral("A stored value cannot be deciphered.") : keyTrouble) +
         QStringLiteral(" It is read as empty."));
    return {};
}

std::optional<QString> bkOptionsJSON::decipher(const QString& text, QString& keyTrouble)
{
    // Empty text is a valid empty secret and succeeds without a key file.
    if (text.isEmpty()) return QString();
    // Null from here or from open leaves keyTrouble empty, which tells callers that the value
    // itself did not decipher; only a thrown key file error fills it.
    if (!bk::SecretBox::isSealed(text)) return bk::SecretBox::openLegacy(text, m_cLegacyKey);
    try {
        return secretBox().open(text);
    } catch (const bkRuntimeError& e) {
        keyTrouble = QString::fromStdString(e.message());
        return std::nullopt;
    }
}

// Text already contained in cErrorText is dropped, so several secrets failing for the same key
// file trouble give one message, not one for each option.
void bkOptionsJSON::note(const QString& text)
{
    // The stored texts themselves are never traced: they may be secrets
    // written there by hand.
    if (m_cErrorText.contains(text)) return;
    m_cErrorText += (m_cErrorText.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    trace(text);
}

void bkOptionsJSON::trace(const QString& message, const QString& origin, bool toFile, bool verbose)
{
    const QString text = m_name + QStringLiteral(": ") + message;
    // The application's trace takes precedence; the parent is tried only when no application
    // object is installed, and with neither the message is dropped.
    if (bk::AppServices* app = bk::AppServices::installed()) {
        app->trace(text, origin, toFile, verbose);
        return;
    }
    QObject* p = m_oParent.data();
    if (!p) return;
    // The parent's own trace, with as many of the values as it takes.
    const QMetaObject* mo = p->metaObject();
    // Qt numbers inherited methods first, so walking backwards meets the trace of the most derived
    // class before that of its bases.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.name().compare("trace", Qt::CaseInsensitive) != 0) continue;
        const int n = m.parameterCount();
        const QMetaType want[4] = {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                   QMetaType::fromType<bool>(), QMetaType::fromType<bool>()};
        bool fits = n >= 1 && n <= 4;
        // Parameter types must match exactly and in order, because invoke does not convert
        // arguments. A const QString& parameter counts as QString and fits; a const char* does
        // not, and the search goes on.
        for (int a = 0; fits && a < n; ++a) fits = m.parameterMetaType(a) == want[a];
        if (!fits) continue;
        switch (n) {
        case 1: m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text)); break;
        case 2: m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin)); break;
        case 3:
            m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin), Q_ARG(bool, toFile));
            break;
        default:
            m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin), Q_ARG(bool, toFile),
                     Q_ARG(bool, verbose));
        }
        // The search ends with the first fitting method, so one message is not traced twice
        // through an inherited trace.
        return;
    }
}
