/*
 * Pulls a supplier's XML files from an FTP folder into the object's cursor. query() drives the
 * run: getFileCollection() logs in, lists the folder and calls getNextFTPFile() until it returns
 * an empty text; each text, re-cut by chunkCollection() if so set, is then deserialized and filled
 * in. The steps share the name list, the one-based position m_nCurrentFile and the date text that
 * ties the files of a set together, so their order matters. The two order classes at the end reuse
 * the record side for an order's header and lines.
 */
#include "acuFTPBizObj.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "bkFTP.h"
#include "bkState.h"
#include "procutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

using bk::RecordPtr;
using bk::Value;

namespace {

// A file that cannot be opened reads as an empty text, the same value getNextFTPFile() gives when
// no file is left.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A listed name that would put the download anywhere but in the folder.
bool unsafeName(const QString& name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."));
}

} // namespace

acuFTPBizObj::acuFTPBizObj(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("acuFTPBizObj");
    m_alias = QStringLiteral("acuFTP");
    m_cMapAlias = QStringLiteral("acuMap");
    m_cMapPrefix = QStringLiteral("acu");
    m_cSerializedAs = QStringLiteral("XML");
}

bool acuFTPBizObj::init(const QVariantList& values)
{
    if (!bkAPIBizObj::init(values)) return false;
    // Server and user name lose blanks at both ends; the password is taken as stored, because a
    // blank can be part of it.
    m_cServer = bk::catalog::settingText("oConfigDropShip", "cAcuFTPServer").trimmed();
    m_cUsername = bk::catalog::settingText("oConfigDropShip", "cAcuFTPUsername").trimmed();
    m_cPassword = bk::catalog::settingText("oConfigDropShip", "cAcuFTPPassword");
    // Without mapped fields there is nothing to build a cursor from; init still succeeds.
    if (!getFields().isEmpty()) createCursor();
    return true;
}

void acuFTPBizObj::addTags()
{
    bkAPIBizObj::addTags();
    if (isField(QStringLiteral("sku"))) addTag(QStringLiteral("sku"), QStringLiteral("sku"));
}

// The result ends in a slash, so a file name can be appended directly. No separator is put between
// the home path and the folder, so the home path has to bring its own.
QString acuFTPBizObj::downloadFolder() const
{
    // Below the application home: the working folder is wherever the
    // program happened to be started.
    return bk::AppServices::current().getAppHome() + m_cDownloadFolder + QLatin1Char('/');
}

bool acuFTPBizObj::ftpLogin()
{
    traceText(QStringLiteral("FTP login to ") + m_cServer);
    if (!bkAPIBizObj::ftpLogin()) {
        traceText(QStringLiteral("FTP login failed: ") + m_cErrorText);
        return false;
    }
    // An empty cFolder means staying in the folder the login lands in.
    if (!m_cFolder.isEmpty() && !ftpSetFolder(m_cFolder)) {
        m_cErrorText = QStringLiteral("The FTP folder ") + m_cFolder + QStringLiteral(" cannot be entered.");
        traceText(m_cErrorText);
        return false;
    }
    return true;
}

int acuFTPBizObj::query(bool additive)
{
    // The -1 is the fallback handed to guardOr, distinct from 0, which is a run that left no rows.
    return guardOr("query", -1, [&]() -> int {
        m_cErrorText.clear();
        // getNextFTPFile() steps forward before it reads, so 0 makes it start at the first name.
        m_nCurrentFile = 0;
        auto& app = bk::AppServices::current();
        const QString bench = app.benchmarkStart();
        // An additive query keeps the rows and also the date text, so it goes on with the same
        // set. A plain query drops both, including a date put in cFileDateString beforehand.
        if (!additive) {
            createCursor();
            m_cFileDateString.clear();
        }
        traceText(m_cResource + QStringLiteral(": query"));
        const QStringList texts = getFileCollection();
        emit progressReset();
        emit progressStatus(m_cResource + QStringLiteral(": Deserializing XML..."));
        emit progressTotal(int(texts.size()));
        int done = 0;
        for (const QString& text : texts) {
            const Value records = deserializeXML(text.toStdString(), {});
            if (records.isNull()) {
                // What came before stays in the cursor.
                m_cErrorText = QStringLiteral("A fetched file is no XML; the query ends at it.");
                traceText(m_cErrorText);
                break;
            }
            // The root holds the records: as a list when they repeat, else
            // as members, one per kind.
            const Value kept = preFillHook(records);
            // Lists are tested first; the next branch accepts whatever other object is left and
            // looks through its members.
            if (kept.isObject() && std::dynamic_pointer_cast<bk::Collection>(kept.object())) {
                fillFromCollection(kept);
            } else if (kept.isObject() && kept.object()) {
                // A root with the plain members sku and qty has no object among them, so nested
                // stays false and the root is filled as one record. A root whose member item is an
                // object gets item filled instead, and its plain members are passed over.
                bool nested = false;
                for (const std::string& name : kept.object()->propertyNames()) {
                    const Value member = kept.object()->getProperty(name);
                    if (!member.isObject()) continue;
                    nested = true;
                    fillFromCollection(member);
                }
                // A file of one record: the root is that record.
                if (!nested) fillFromCollection(kept);
            }
            emit progressUpdate(++done);
        }
        traceText(QStringLiteral("%1: %2 of %3 texts read").arg(m_cResource).arg(done).arg(texts.size()));
        // The remote files go only after the fill loop, and not when nothing was fetched.
        if (!texts.isEmpty() && m_lDeleteFileSet) deleteFileSet();
        app.benchmarkStop(bench, m_name + QStringLiteral(" query"), m_name, 1);
        // Counts the whole cursor, so after an additive query the earlier rows are included.
        return int(reccount());
    });
}

// Returns an empty list when the login fails. The position is not reset here: m_nCurrentFile must
// be 0 beforehand, as query() sets it, for the first name to be taken.
QStringList acuFTPBizObj::getFileCollection()
{
    QStringList texts;
    if (!lFTPLoggedIn() && !ftpLogin()) return texts;
    refreshFTPDir();
    emit progressReset();
    emit progressStatus(m_cResource + QStringLiteral(": Downloading file") +
                        (m_lAssembleSetByDate ? QStringLiteral("s") : QString()) + QStringLiteral("..."));
    emit progressTotal(int(m_aFTPFiles.size()));
    // The first empty text ends the loop, be it from the end of the names or from a failed
    // download.
    for (QString text = getNextFTPFile(); !text.isEmpty(); text = getNextFTPFile()) {
        texts << text;
        emit progressUpdate(int(texts.size()));
    }
    traceText(QStringLiteral("%1 files fetched").arg(texts.size()));
    if (m_lChunkCollection) texts = chunkCollection(texts);
    return texts;
}

void acuFTPBizObj::refreshFTPDir()
{
    // One empty name stands for "nothing listed". It stays in place when there is no connection or
    // no match, and getNextFTPFile() stops at it.
    m_aFTPFiles = QStringList{QString()};
    bkFTP* ftp = getFTP();
    if (!ftp || !lFTPLoggedIn()) return;
    std::vector<std::string> entries;
    ftp->ftpGetDirectory(entries, (m_cFilenamePrefix + QLatin1Char('*')).toStdString());
    QStringList names;
    for (const std::string& e : entries) {
        const QString name = QString::fromStdString(e).trimmed();
        // The prefix is checked again on what the server returned, in any letter case; an empty
        // prefix lets every name through.
        if (!name.isEmpty() && name.startsWith(m_cFilenamePrefix, Qt::CaseInsensitive)) names << name;
    }
    // The order decides which set is taken: the first usable name fixes the date.
    names.sort();
    if (!names.isEmpty()) m_aFTPFiles = names;
    traceText(QStringLiteral("FTP listing: %1 files").arg(names.size()));
}

QString acuFTPBizObj::getNextFTPFile()
{
    ++m_nCurrentFile;
    QString taken;
    for (; m_nCurrentFile <= m_aFTPFiles.size(); ++m_nCurrentFile) {
        const QString name = m_aFTPFiles.at(m_nCurrentFile - 1);
        if (name.isEmpty()) break;
        // The local name is made from the listed one: a name that could
        // lead out of the download folder is never taken, nor names a set.
        if (unsafeName(name)) {
            traceText(QStringLiteral("Skipped the listed name ") + name + QStringLiteral(": not a plain file name."));
            continue;
        }
        // In set mode the first usable name supplies the ten characters after the prefix: with a
        // prefix of 4 characters, the 5th to 14th. Later names must begin with prefix and date.
        // Outside set mode an empty date text leaves just the prefix to match.
        if (m_lAssembleSetByDate && m_cFileDateString.isEmpty()) {
            m_cFileDateString = name.mid(m_cFilenamePrefix.size(), 10);
            taken = name;
        } else if (name.startsWith(m_cFilenamePrefix + m_cFileDateString, Qt::CaseInsensitive)) {
            taken = name;
        }
        if (!taken.isEmpty()) break;
    }
    if (taken.isEmpty()) return {};
    const QString folder = downloadFolder();
    QDir().mkpath(folder);
    const QFileInfo remote(taken);
    // The token goes before the last suffix, so repeated downloads get names of their own and keep
    // their type: feed.a.xml becomes feed.a.wxpc, the token without its first character, then
    // .xml.
    const QString local = folder + remote.completeBaseName() + QStringLiteral(".wxpc") + bk::uniqueToken().mid(1) +
                          QLatin1Char('.') + remote.suffix();
    traceText(QStringLiteral("Downloading ") + taken + QStringLiteral(" to ") + local);
    if (!ftpDownload(taken, local)) {
        traceText(QStringLiteral("Download of ") + taken + QStringLiteral(" failed."));
        return {};
    }
    return readText(local);
}

bool acuFTPBizObj::deleteFileSet()
{
    if (!lFTPLoggedIn()) return false;
    // With no date the set would be the bare prefix, and every listed file would match it.
    if (m_lAssembleSetByDate && m_cFileDateString.isEmpty()) return false;
    const QString set = m_cFilenamePrefix + m_cFileDateString;
    for (const QString& name : QStringList(m_aFTPFiles))
        if (!name.isEmpty() && !unsafeName(name) && name.startsWith(set, Qt::CaseInsensitive)) {
            traceText(QStringLiteral("Deleting ") + name);
            ftpDelete(name);
        }
    // Lists the folder again so that the names match what is left. The result of each delete is
    // not looked at; true means they were tried.
    refreshFTPDir();
    return true;
}

pugi::xml_node acuFTPBizObj::getChunk(pugi::xml_document& block)
{
    pugi::xml_node root = block.append_child(m_cChunkTag.isEmpty() ? "records" : m_cChunkTag.toUtf8().constData());
    if (!m_cChunkChildTag.isEmpty()) root.append_child(m_cChunkChildTag.toUtf8().constData());
    return root;
}

// Picks the single child of the root if there is one, else the root itself. It has to be asked
// while the block is empty, since a block holding one record would look just the same.
pugi::xml_node acuFTPBizObj::getChunkRows(pugi::xml_node block)
{
    pugi::xml_node only = block.first_child();
    return only && !only.next_sibling() ? only : block;
}

pugi::xml_node acuFTPBizObj::getChunkRecordsNode(pugi::xml_document& file) { return file.document_element(); }

// Blocks do not span files: with a size of 250, a file of 600 records gives blocks of 250, 250 and
// 100, and the next file starts a new one. A text that does not parse adds no block.
QStringList acuFTPBizObj::chunkCollection(const QStringList& texts)
{
    QStringList blocks;
    // A size of zero or less counts as one record per block.
    const int size = std::max(1, m_nRecordChunkSize);
    for (const QString& text : texts) {
        pugi::xml_document file;
        const QByteArray bytes = text.toUtf8();
        if (!file.load_buffer(bytes.constData(), std::size_t(bytes.size()))) continue;
        pugi::xml_node records = getChunkRecordsNode(file);
        auto block = std::make_unique<pugi::xml_document>();
        pugi::xml_node rows = getChunkRows(getChunk(*block));
        int held = 0;
        const auto close = [&] {
            std::ostringstream out;
            block->save(out, "", pugi::format_raw);
            blocks << QString::fromStdString(out.str());
            block = std::make_unique<pugi::xml_document>();
            // The old rows node belonged to the document just replaced, so it must be fetched
            // anew.
            rows = getChunkRows(getChunk(*block));
            held = 0;
        };
        // Each record leaves the file as it joins a block: a file of many
        // records is never held twice.
        for (pugi::xml_node r = records.first_child(); r; r = records.first_child()) {
            if (r.type() == pugi::node_element) {
                rows.append_copy(r);
                ++held;
            }
            records.remove_child(r);
            // Other nodes, such as comments, are dropped without being counted. They cannot
            // trigger an empty block, because held is 0 after each close and size is at least 1.
            if (held == size) close();
        }
        if (held > 0) close();
    }
    traceText(QStringLiteral("%1 texts cut into %2 blocks").arg(texts.size()).arg(blocks.size()));
    return blocks;
}

// ---------------------------------------------------------------- order records

acuOrderHeader::acuOrderHeader(QObject* parent) : acuFTPBizObj(parent)
{
    m_name = QStringLiteral("acuOrderHeader");
    m_alias = QStringLiteral("acuOrderHeader");
    m_cResource = QStringLiteral("OrderHeader");
}

bool acuOrderHeader::init(const QVariantList& values)
{
    if (!acuFTPBizObj::init(values)) return false;
    getObjectRef(QStringLiteral("state"), QStringLiteral("oState"));
    auto* line = qobject_cast<bkBizObj*>(getObjectRef(QStringLiteral("dsOrderDetailAcu"), QStringLiteral("oDetail")));
    // The lines need an open cursor of their own before rows can be added to them.
    if (line && !line->isOpen()) line->createCursor();
    return true;
}

void acuOrderHeader::setFieldDefaults()
{
    setFieldDefault(QStringLiteral("xactType"), Value(std::string("RE")));
    setFieldDefault(QStringLiteral("shipToMthd"), Value(std::string("15")));
    setFieldDefault(QStringLiteral("sourceCode"), Value(std::string("FF")));
}

// Changes the outgoing record and leaves the cursor row alone. Without a lookup, a record or a
// text value the state goes out as it is.
void acuOrderHeader::postRemapToREST(const RecordPtr& remote)
{
    auto* states = qobject_cast<bkState*>(m_oState);
    const Value state = remote ? remote->get("shipToState") : Value();
    if (!states || !state.isText()) return;
    remote->set("shipToState", Value(states->getStateCode(QString::fromStdString(state.text()).trimmed()).toStdString()));
}

acuOrderDetail::acuOrderDetail(QObject* parent) : acuFTPBizObj(parent)
{
    m_name = QStringLiteral("acuOrderDetail");
    m_alias = QStringLiteral("acuOrderDetail");
    m_cResource = QStringLiteral("OrderDetail");
}
