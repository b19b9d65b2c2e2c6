/*
 * Manages the image rows of catalogue owners together with their picture files. setCParent and
 * setNFK set the scope, setupSelectCmd turns it into a select joined to the owner's table, and
 * answerQuery can answer that select without reading when the owner cannot have rows. An owner's
 * images are numbered from 1: appendBlank assigns the number, delete_ and reorder shift it, and
 * setOrdinals brings the cursor in line with the stored order. Saving passes through preSaveHook,
 * which settles the thumbnail flag and picture size, and postSaveHook, which spreads the changed
 * flag over rows of the same SKU. setOrdinals and setChanged write to the cursor without calling
 * save.
 */
#include "bkwPhotoCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSchema.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkImageX.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "getProductImageName.h"
#include "StoredRows.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>
#include <memory>

using namespace bk;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

// Whether the file lies inside the folder once both are resolved: a stored
// name with ".." or a path of its own must not reach any other file.
bool inside(const QString& file, const QString& folderPath)
{
    // An empty path would make QDir use the working directory, and files there would then pass as
    // inside.
    if (folderPath.isEmpty()) return false;
    const QString dir = QDir(folderPath).canonicalPath();
    const QString path = QFileInfo(file).canonicalFilePath();
    // Canonical paths are empty for what does not exist, so a missing file or folder counts as
    // outside. The added slash keeps a sibling out: with the folder /img, the file /img2/a.jpg
    // does not match.
    return !dir.isEmpty() && !path.isEmpty() && path.startsWith(dir + QLatin1Char('/'));
}
} // namespace

bkwPhotoCursorAdapter::bkwPhotoCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwPhotoCursorAdapter");
    m_alias = QStringLiteral("bkphoto");
    useTable(QStringLiteral("photo"));
    m_cWebKeyField = QStringLiteral("webPK");
}

void bkwPhotoCursorAdapter::setCParent(const QString& kind)
{
    m_cParent = kind.trimmed().toUpper();
    setFieldDefault(QStringLiteral("parent"), Value(m_cParent.toStdString()));
}

void bkwPhotoCursorAdapter::setNFK(qint64 key)
{
    m_nFK = key;
    setFieldDefault(QStringLiteral("fk"), Value(int64_t(key)));
}

QString bkwPhotoCursorAdapter::folder(const char* setting)
{
    QString f = settingText("oApp", setting);
    // inFolder joins by plain concatenation and relies on this closing separator. An unset folder
    // stays empty, so callers can still test for it.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\'))) f += QLatin1Char('/');
    return f;
}

QString bkwPhotoCursorAdapter::ownedFile(const char* folderSetting, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    const QString home = folder(folderSetting);
    const QString file = inFolder(home, trimmed);
    // Gives the path only for an existing file within the folder and an empty string otherwise, so
    // a name such as "../a.jpg" yields nothing even if that file exists.
    return QFileInfo::exists(file) && inside(file, home) ? file : QString();
}

QString bkwPhotoCursorAdapter::inFolder(const QString& folderPath, const QString& name)
{
    // An absolute name is returned as it stands, outside the folder or not; callers that erase or
    // hand out the file check it with inside.
    return QFileInfo(name).isAbsolute() ? name : folderPath + name;
}

bool bkwPhotoCursorAdapter::allowThumbnailSelect() const { return settingFlag("oApp", "lAllowThumbnailSelect"); }

// ====================================================================== select and tags

void bkwPhotoCursorAdapter::setupSelectCmd()
{
    // Without a kind there is no owner table to join, so the rows have no sku column. addTags and
    // postSaveHook test for the same case.
    if (m_cParent.isEmpty()) {
        m_selectCmd = QStringLiteral("select * from photo");
        return;
    }
    // The kind names the owner's table, so it must be one of the catalogue's
    // tables with a SKU; anything else never reaches the command. The
    // declared tables never change: a kind once checked is not looked up again.
    if (m_ownerTable.isEmpty() || m_ownerOf != m_cParent) {
        const TableDef* owner = bk::catalog::CatalogSchema::table(m_cParent.toStdString());
        bool hasSku = false;
        if (owner)
            for (const Field& f : owner->fields) hasSku = hasSku || iequals(f.name, "sku");
        if (!hasSku)
            throw bkRuntimeError(err::InvalidArgument, "No owner table " + m_cParent.toStdString() + " for images.");
        // Remembered only once the check has passed, so a refused kind is looked up and refused
        // again on the next call.
        m_ownerTable = QString::fromStdString(owner->name);
        m_ownerOf = m_cParent;
    }
    const QString& table = m_ownerTable;
    // The kind and key are bound, so one prepared statement serves every
    // owner, and its text is made again only for another table or scope.
    if (m_selectMade.isEmpty() || m_selectTable != table || m_selectAll != m_lAllPhotos) {
        // The left join keeps images whose owner row is gone; their sku is null, which the sku tag
        // allows for with nvl. The table name cannot be bound, hence the check above.
        QString select = QStringLiteral("select photo.*, %1.sku from photo left join %1 on photo.fk = %1.pk "
                                        "where photo.parent = :photoParent")
                             .arg(table);
        if (!m_lAllPhotos) select += QStringLiteral(" and photo.fk = :photoOwner");
        m_selectMade = cleanupSelect(select);
        // answerQuery recognises the owner's select by this exact text. With all photos in scope
        // it is empty, which turns the shortcut there off.
        m_ownerSelect = m_lAllPhotos ? std::string() : m_selectMade.toStdString();
        m_selectTable = table;
        m_selectAll = m_lAllPhotos;
    }
    // Set on every call, even when the text is reused, because the kind and key can change without
    // changing the text.
    m_whereParams.set("photoParent", Value(m_cParent.toStdString()));
    if (!m_lAllPhotos) m_whereParams.set("photoOwner", Value(int64_t(m_nFK)));
    m_selectCmd = m_selectMade;
}

void bkwPhotoCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    // The sku tag needs the joined column. Ordinal 2 adds "   2" to the SKU and ordinal 0 adds
    // "9999", so images without a number sort after the numbered ones of the same SKU.
    if (!m_cParent.isEmpty())
        addTag(QStringLiteral("sku"), QStringLiteral("upper(nvl(sku, '')) + iif(ordinal = 0, '9999', str(ordinal, 4))"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("imgSource"), QStringLiteral("upper(imageSource)"));
    addTag(QStringLiteral("imageName"), QStringLiteral("upper(imageName)"));
    addTag(QStringLiteral("ordinal"), QStringLiteral("ordinal"));
    // Padding the key to nine digits makes text order agree with number order: 9 becomes 000000009
    // and sorts before 000000010. setOrdinals uses this tag to meet the rows of an owner in one
    // run.
    addTag(QStringLiteral("parentOrd"), QStringLiteral("parent + padl(alltrim(str(fk, 9)), 9, '0')"));
    bkwCursorAdapter::addTags();
}

void bkwPhotoCursorAdapter::postQueryHook()
{
    bkwCursorAdapter::postQueryHook();
    // Within a transaction the order is left as the base hook leaves it.
    if (transactionLevel() == 0 && cursor()) setOrder(QStringLiteral("ordinal"));
}

std::pair<int64_t, int64_t> bkwPhotoCursorAdapter::schemaVersions()
{
    SqliteDatabase& db = connection();
    std::pair<int64_t, int64_t> out{-1, -1};
    db.eachRow("PRAGMA main.schema_version", {}, [&](const std::vector<Value>& row) { out.first = row[0].toInt(); });
    db.eachRow("PRAGMA temp.schema_version", {}, [&](const std::vector<Value>& row) { out.second = row[0].toInt(); });
    return out;
}

CursorPtr bkwPhotoCursorAdapter::answerQuery(const std::string& sql, const std::string& alias)
{
    // Only the owner's select of the native file: its rows are those under
    // the owner's key, so an owner above every key of the table has none.
    const Value* owner = m_whereParams.find("photoOwner");
    // The exact text and an integer key are both required, because the reasoning about the highest
    // key holds for no other select.
    const bool ownerSelect = !isServer() && !m_ownerSelect.empty() && sql == m_ownerSelect && owner &&
                             owner->kind() == Value::Kind::Integer;
    if (!ownerSelect) return bkwCursorAdapter::answerQuery(sql, alias);
    if (m_emptyAnswer && m_emptyAnswer->sql == sql && m_ownerCeiling.above(*this, "fk", owner->integer()) &&
        m_emptyAnswer->schemaVersions == schemaVersions()) {
        if (CursorPtr kept = keptEmptyCursor(alias)) return kept;
        // The old cursor could not be used again, so a new one is made from the remembered
        // columns, without running the select.
        CursorPtr none = Cursor::create(m_emptyAnswer->schema, alias);
        none->goTop();
        m_emptyCursor = none;
        return none;
    }
    CursorPtr answer = bkwCursorAdapter::answerQuery(sql, alias);
    // From here the table was really read, so the cursor remembered from an earlier empty answer
    // no longer counts, even if this answer has rows.
    m_emptyCursor.reset();
    if (answer && answer->reccount() == 0) {
        // The key is bound and not part of the text, so an empty answer for owner 121 also gives
        // the columns for owner 130. An answer with rows leaves the remembered one in place.
        m_emptyAnswer = EmptyAnswer{sql, answer->schema(), schemaVersions()};
        m_emptyCursor = answer;
    }
    return answer;
}

CursorPtr bkwPhotoCursorAdapter::keptEmptyCursor(const std::string& alias)
{
    // The cursor the last empty answer opened, held by nothing but its work
    // area, still empty as it was made, under the same alias and columns:
    // without its tags it is what a new empty answer would be.
    CursorPtr held = cursor();
    // The remembered cursor is held weakly: it may be gone by now, or another may be open in its
    // place, and both cases end here.
    if (!held || held.get() != m_emptyCursor.lock().get()) return nullptr;
    // One of the two references is the local one and the other the work area's. A third would mean
    // that someone still holds the cursor, and resetting it as a new answer would change it under
    // them.
    if (held.use_count() != 2 || !held->emptyAsMade() ||
        held->alias() != alias || held->session() != &workSession() || held->onMove ||
        !(held->schema() == m_emptyAnswer->schema))
        return nullptr;
    held->deleteTags();
    held->setOrder({});
    held->goTop();
    return held;
}

// ====================================================================== new rows

std::vector<RecNo> bkwPhotoCursorAdapter::ownerRows(bool excludeCurrent)
{
    Cursor& c = requireCursor();
    std::vector<RecNo> rows;
    // Goes by record number, so neither the order nor the current position matters. The key is
    // compared because the cursor may hold other owners' images as well.
    for (RecNo r = 1; r <= c.reccount(); ++r) {
        if (c.isDeleted(r) || (excludeCurrent && r == c.current())) continue;
        if (c.value(r, "fk").toInt() == m_nFK) rows.push_back(r);
    }
    return rows;
}

int bkwPhotoCursorAdapter::getOrdinal()
{
    // Ordinals 1, 2 and 4 give 5, ordinals 2 and 3 give 1, and an owner without images gives 1.
    return guard("getOrdinal", [&] {
        Cursor& c = requireCursor();
        // A row being added has no ordinal yet and does not count.
        const bool adding = !c.eof() && c.get("ordinal").toInt() == 0 && c.get("pk").toInt() == 0;
        const std::vector<RecNo> rows = ownerRows(adding);
        if (rows.empty()) return 1;
        int64_t lo = INT64_MAX, hi = 0;
        for (RecNo r : rows) {
            const int64_t o = c.value(r, "ordinal").toInt();
            lo = std::min(lo, o);
            hi = std::max(hi, o);
        }
        // Only a gap at the first place is filled here; setOrdinals closes the rest.
        return lo > 1 ? 1 : int(hi + 1);
    });
}

RecordPtr bkwPhotoCursorAdapter::appendBlank()
{
    return guard("appendBlank", [&]() -> RecordPtr {
        if (!bkCursorAdapter::appendBlank()) return nullptr;
        Cursor& c = requireCursor();
        c.replace("changed", Value(true));
        c.replace("zoom", Value(true));
        c.replace("fk", Value(int64_t(m_nFK)));
        // Must run while the new row still has ordinal 0 and pk 0, since getOrdinal leaves it out
        // by those two values.
        const int ordinal = getOrdinal();
        c.replace("ordinal", Value(ordinal));
        // The first image of an owner starts out as its thumbnail.
        c.replace("useAsThumbnail", Value(ordinal == 1));
        if (!m_cParent.isEmpty()) c.replace("parent", Value(m_cParent.toStdString()));
        applyFieldDefaultRows();
        if (RecordPtr none = droppedAnswer()) return none;
        return getRecord();
    });
}

RecordPtr bkwPhotoCursorAdapter::new_()
{
    return guard("new", [&]() -> RecordPtr {
        if (!bkwCursorAdapter::new_()) return nullptr;
        replace(QStringLiteral("fk"), Value(int64_t(m_nFK)));
        // Fetched after the key is written, so the record handed back already names its owner.
        return getRecord();
    });
}

bool bkwPhotoCursorAdapter::addImage(const QString& file, const RecordPtr& owner, bool scratchFile, const QSize& pictureSize)
{
    return guard("addImage", [&] {
        // A missing owner, an empty name or a path that is no regular file stops here, before
        // anything is copied or a row is added.
        if (!owner || file.isEmpty() || !QFileInfo(file).isFile()) return false;
        ImageSettings settings = ImageSettings::fromServices();
        const QString source = folder("cSourceImagesFolder");
        // The folder setting read here wins over the one from the services, but only when it is
        // filled.
        if (!source.isEmpty()) settings.cSourceImagesFolder = source;
        bkImage image(settings);
        image.lScratchSources = scratchFile;
        const QString copied = image.copySourceImage(file, bk::catalog::getProductImageName(owner));
        // A copy under the same suffix holds the same bytes (a converted
        // picture gets another), so it reads as the picture the caller read.
        if (pictureSize.isValid() && !copied.isEmpty() && source.endsWith(QLatin1Char('/')) &&
            QFileInfo(copied).suffix() == QFileInfo(file).suffix()) {
            // Built the same way as in preSaveHook, which compares the two paths as text and, when
            // they are equal, takes this size in place of reading the picture again.
            m_measuredFile = inFolder(source, copied);
            m_measuredSize = pictureSize;
        }
        // Clears the remembered size on every way out, an exception included. A later save that
        // meets the same path must measure the file itself, as its content may have changed.
        struct Forget {
            bkwPhotoCursorAdapter* self;
            ~Forget()
            {
                self->m_measuredFile.clear();
                self->m_measuredSize = QSize();
            }
        } forget{this};
        new_();
        // The row stores the name that the copy received, not the caller's file name; save then
        // runs with the remembered size still set.
        replace(QStringLiteral("imageSource"), Value(copied.toStdString()));
        return save();
    });
}

// ====================================================================== save hooks

void bkwPhotoCursorAdapter::preSaveHook()
{
    Cursor& c = requireCursor();
    if (c.eof()) return;
    // When thumbnails cannot be chosen, the flag simply follows ordinal 1.
    const bool allow = allowThumbnailSelect();
    if (c.get("ordinal").toInt() == 1) {
        // When they can be chosen, only a new row at the first place is flagged. Flagging a stored
        // one too would undo setThumbnail each time it clears that row.
        if (lAdd() || c.get("pk").toInt() == 0 || !allow) c.replace("useAsThumbnail", Value(true));
    } else if (!allow) {
        c.replace("useAsThumbnail", Value(false));
    }
    c.replace("changed", Value(true));
    const QString source = bk::catalog::storedText(c.get("imageSource")).trimmed();
    // A row without a source picture keeps the size it has.
    if (source.isEmpty()) return;
    bkImageX image;
    const QString file = inFolder(folder("cSourceImagesFolder"), source);
    // A picture that cannot be read leaves both at 0, and that is stored, so no size of an earlier
    // picture remains.
    int width = 0, height = 0;
    if (!m_measuredFile.isEmpty() && file == m_measuredFile) {
        const bkImageX::Dimensions d = image.getDimensions(m_measuredSize);
        width = d.imageWidth;
        height = d.imageHeight;
    } else if (const QImage picture = image.getImageFromFile(file); !picture.isNull()) {
        const bkImageX::Dimensions d = image.getDimensions(&picture);
        width = d.imageWidth;
        height = d.imageHeight;
    }
    // The size fields are written only if one of them differs; the thumbnail and changed flags
    // above do not depend on this.
    if (width != c.get("imageSourceWidth").toInt() || height != c.get("imageSourceHeight").toInt()) {
        c.replace("imageSourceWidth", Value(width));
        c.replace("imageSourceHeight", Value(height));
    }
}

void bkwPhotoCursorAdapter::postSaveHook()
{
    // Rows are grouped by sku there, a column the select has only when a kind is set.
    if (!m_cParent.isEmpty()) setChanged();
}

void bkwPhotoCursorAdapter::setChanged()
{
    guard("setChanged", [&] {
        CursorPtr cp = cursor();
        if (!cp || cp->eof()) return;
        Cursor& c = *cp;
        // Two passes are needed, as the changed row may come after its unchanged siblings. If one
        // of three images of SKU A1 is changed, all three end up flagged; the upper case makes a1
        // and A1 one group.
        std::set<QString> skus;
        for (RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && c.value(r, "changed").toBool()) skus.insert(bk::catalog::storedText(c.value(r, "sku")).toUpper());
        const int field = c.fieldIndex("changed");
        // The flag goes straight into the cursor, since a save here would come back through
        // postSaveHook.
        for (RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && !c.value(r, field).toBool() && skus.count(bk::catalog::storedText(c.value(r, "sku")).toUpper()))
                c.setValue(r, field, Value(true));
    });
}

// ====================================================================== delete

bool bkwPhotoCursorAdapter::delete_()
{
    return guard("delete", [&] {
        CursorPtr cp = cursor();
        if (!cp || cp->eof()) return false;
        // Ordinal, key and file names are read now, because after the delete this row can no
        // longer be relied on as the current one.
        const int64_t ordinal = cp->get("ordinal").toInt();
        const QString sources = folder("cSourceImagesFolder");
        const QString resized = folder("cResizedImagesFolder");
        const QString source = bk::catalog::storedText(cp->get("imageSource")).trimmed();
        const QString prepared = bk::catalog::storedText(cp->get("imageName")).trimmed();
        std::vector<std::pair<QString, QString>> files;
        if (!source.isEmpty()) files.emplace_back(inFolder(sources, source), sources);
        if (!prepared.isEmpty()) files.emplace_back(inFolder(resized, prepared), resized);
        // The thumbnail's name comes from the key and is stored nowhere: pk 57 gives
        // Image57_Thumb.jpg in the folder of resized images.
        files.emplace_back(resized + QStringLiteral("Image") + QString::number(cp->get("pk").toInt()) +
                               QStringLiteral("_Thumb.jpg"),
                           resized);

        // The row goes first, so a refused delete leaves the files untouched.
        if (!bkwCursorAdapter::delete_()) return false;

        for (const auto& [file, home] : files) {
            if (!QFileInfo::exists(file)) continue;
            // Only this file is passed over; the others are still tried, unlike after a failed
            // removal, which ends the loop.
            if (!inside(file, home)) {
                AppServices::current().trace(QStringLiteral("Image file left in place, outside its folder: ") + file,
                                             m_name + QStringLiteral(".delete"), true, false);
                continue;
            }
            QFile f(file);
            if (f.remove()) continue;
            // A file in use or access denied ends the erasing quietly; the
            // row stays deleted whatever becomes of its files.
            AppServices::current().trace(QStringLiteral("Image file not erased: ") + file + QStringLiteral(": ") +
                                             f.errorString(),
                                         m_name + QStringLiteral(".delete"), true, false);
            break;
        }
        // The cursor may now hold several owners, and an ordinal compared across them would shift
        // images that have nothing to do with this one.
        if (m_lAllPhotos) return true;

        Cursor& c = requireCursor();
        // Collected before any is changed, because a new ordinal can move its row within the order
        // being walked. Deleting number 2 of 4 turns 3 into 2 and 4 into 3.
        std::vector<RecNo> later;
        for (RecNo r : visibleRows())
            if (c.value(r, "ordinal").toInt() > ordinal) later.push_back(r);
        for (RecNo r : later) {
            goto_(Value(int64_t(r)));
            replace(QStringLiteral("ordinal"), Value(c.get("ordinal").toInt() - 1));
            save();
        }
        // On the image that followed, so that repeated deletes empty the owner.
        goTop();
        while (!eof() && getValue(QStringLiteral("ordinal")).toInt() != ordinal) skip(1);
        // If the deleted image was the last one, no row has its ordinal and the cursor is left at
        // the end.
        return true;
    });
}

// ====================================================================== order and thumbnail

bool bkwPhotoCursorAdapter::reorder(const QString& direction)
{
    return guard("reorder", [&] {
        const QString dir = direction.trimmed().toUpper();
        // UP means the next higher ordinal and DOWN the next lower; any other word gives 0 and
        // changes nothing.
        const int d = dir == QLatin1String("UP") ? 1 : (dir == QLatin1String("DOWN") ? -1 : 0);
        Cursor& c = requireCursor();
        if (c.eof() || d == 0) return false;
        const int64_t here = recno();
        const int64_t o = c.get("ordinal").toInt();
        RecNo other = 0;
        for (RecNo r : visibleRows())
            if (RecNo(here) != r && c.value(r, "ordinal").toInt() == o + d) other = r;
        const bool moved = other != 0;
        if (moved) {
            // The neighbour is saved first and for a moment shares the ordinal. UP on image 2
            // gives the old 3 the number 2, then this row the number 3.
            goto_(Value(int64_t(other)));
            replace(QStringLiteral("ordinal"), Value(o));
            save();
        }
        // Done even without a move, so the caller's image is current again before the renumbering.
        goto_(Value(here));
        if (moved) {
            replace(QStringLiteral("ordinal"), Value(o + d));
            save();
        }
        // Runs when no neighbour was found as well. With ordinals 1 and 3, UP on the first finds
        // no 2 and returns false, but the 3 still becomes 2 in the cursor.
        setOrdinals();
        return moved;
    });
}

void bkwPhotoCursorAdapter::setThumbnail()
{
    guard("setThumbnail", [&] {
        Cursor& c = requireCursor();
        if (c.eof()) return;
        // The chosen image is remembered by ordinal, since the loop below moves the cursor away
        // from it.
        const int64_t o = c.get("ordinal").toInt();
        // Old flags are cleared and saved before the new one is set, so two are not stored in
        // between. This takes effect only where thumbnails may be chosen; otherwise preSaveHook
        // puts the flag back on ordinal 1 with each save.
        for (RecNo r : visibleRows()) {
            if (!c.value(r, "useAsThumbnail").toBool()) continue;
            goto_(Value(int64_t(r)));
            replace(QStringLiteral("useAsThumbnail"), Value(false));
            save();
        }
        for (RecNo r : visibleRows()) {
            if (c.value(r, "ordinal").toInt() != o) continue;
            goto_(Value(int64_t(r)));
            replace(QStringLiteral("useAsThumbnail"), Value(true));
            save();
            break;
        }
    });
}

void bkwPhotoCursorAdapter::setOrdinals()
{
    guard("setOrdinals", [&] {
        Cursor& c = requireCursor();
        // Order and position are noted here and restored at the end, so the caller's view of the
        // cursor stays the same.
        const QString order = this->order();
        const RecNo here = c.current();
        // A new owner is noticed by a change of key from one row to the next, so the rows of each
        // owner must come together.
        setOrder(QStringLiteral("parentOrd"));
        const bool allow = allowThumbnailSelect();
        const int fOrdinal = c.fieldIndex("ordinal");
        const int fThumb = c.fieldIndex("useAsThumbnail");
        const int fChanged = c.fieldIndex("changed");
        QString owner;
        std::map<int64_t, int64_t> stored; // pk -> position among the owner's stored rows
        // Every owner's images at once: one read in place of one a owner,
        // each of which would scan the whole table.
        if (m_lAllPhotos) {
            // Places come from the table, so ordinals changed in the cursor must be saved before
            // the call to count; reorder does so.
            const CursorPtr rows = bk::catalog::readStored(
                *this, "select pk, rtrim(parent), fk from photo order by rtrim(parent), fk, ordinal, pk");
            std::string lastParent;
            int64_t lastFk = 0, place = 0;
            for (RecNo i = 1; i <= rows->reccount(); ++i) {
                const std::string parent = rows->value(i, 1).isNull() ? std::string() : rows->value(i, 1).toString();
                const int64_t fk = rows->value(i, 2).toInt();
                // Counting restarts with each owner: three images of key 5 followed by two of key
                // 6 get 1, 2, 3, 1, 2. The test on i keeps the first row from being compared with
                // the starting values.
                place = i > 1 && parent == lastParent && fk == lastFk ? place + 1 : 1;
                lastParent = parent;
                lastFk = fk;
                stored[rows->value(i, 0).toInt()] = place;
            }
        }
        int thumbs = 0;
        int64_t previous = 0;
        for (RecNo r : visibleRows()) {
            const QString key = bk::catalog::storedText(c.value(r, "parent")) + QLatin1Char('|') + QString::number(c.value(r, "fk").toInt());
            const bool newOwner = key != owner;
            if (newOwner) {
                owner = key;
                thumbs = 0;
                previous = 0;
            }
            if (newOwner && !m_lAllPhotos) {
                // The places of the previous owner are dropped before this one's are read. With
                // all photos in scope the map is already complete and must not be cleared.
                stored.clear();
                // The stored order, not the cursor's: rows another workstation
                // added count, and equal ordinals get consecutive places.
                const CursorPtr rows = bk::catalog::readStored(
                    *this, "select pk from photo where parent = ?1 and fk = ?2 order by ordinal, pk",
                    {Value(rtrim(c.value(r, "parent").toString())), c.value(r, "fk")});
                for (RecNo i = 1; i <= rows->reccount(); ++i) stored[rows->value(i, 0).toInt()] = int64_t(i);
            }
            const auto at = stored.find(c.value(r, "pk").toInt());
            // A row the table does not have yet follows the one before it: after place 3 it gets
            // 4, and as the first of its owner it gets 1.
            const int64_t ordinal = at != stored.end() ? at->second : previous + 1;
            previous = ordinal;
            bool changed = false;
            const bool flagged = c.value(r, fThumb).toBool();
            if (allow) {
                // Where thumbnails can be chosen, the first flagged image keeps its flag and
                // further ones lose it. An owner with none flagged is left that way.
                if (flagged && ++thumbs > 1) {
                    c.setValue(r, fThumb, Value(false));
                    changed = true;
                }
            } else if (flagged != (ordinal == 1)) {
                c.setValue(r, fThumb, Value(ordinal == 1));
                changed = true;
            }
            if (c.value(r, fOrdinal).toInt() != ordinal) {
                c.setValue(r, fOrdinal, Value(ordinal));
                changed = true;
            }
            // Rows that were already right do not get the changed flag.
            if (changed) c.setValue(r, fChanged, Value(true));
        }
        setOrder(order);
        if (here) c.goTo(here);
    });
}

// ====================================================================== web

void bkwPhotoCursorAdapter::saveSync(QObject* web, bool qtyOnly)
{
    guard("saveSync", [&] {
        bkwCursorAdapter::saveSync(web, qtyOnly);
        Cursor& c = requireCursor();
        if (!web || c.eof()) return;
        // The web object is asked through its meta object, so one without a getRecord method gives
        // an empty value and the addresses are left as they are.
        const Value record = web->metaObject()->indexOfMethod("getRecord()") >= 0
                                 ? QObjectAdapter::invoke(web, "getRecord", {})
                                 : Value();
        if (record.isObject())
            for (const char* f : {"URLstandard", "URLthumbnail", "URLtiny", "URLzoom"})
                if (record.object()->hasProperty(f)) c.replace(f, record.object()->getProperty(f));
        // Without a kind and key there is no owner to look up, and the row keeps its web parent
        // key.
        if (m_nFK == 0 || m_cParent.isEmpty()) return;
        bkObjectFactory& factory = bkObjectFactory::instance();
        // The session is set before the owner object is made, so that it is made for the same data
        // session as this one.
        factory.setNDataSession(workSession().id());
        QObject* made = factory.make(m_cParent);
        auto* owner = qobject_cast<bkwCursorAdapter*>(made);
        if (!owner) {
            // An object of another type has no release to call, so it is deleted directly.
            delete made;
            return;
        }
        // Gives the owner back on every path from here, the early return below included.
        struct Release {
            bkwCursorAdapter* o;
            ~Release() { o->release(); }
        } release{owner};
        // Anything but exactly one row, a failed query included, leaves the web parent key
        // unchanged.
        if (owner->queryByPK(m_nFK) != 1) return;
        const Value key = owner->getWebPK(m_nFK);
        // The web key field in use decides the type: with webPKC the parent's key is stored as
        // text without trailing blanks, otherwise as a whole number.
        if (cWebKeyField().compare(QLatin1String("webPKC"), Qt::CaseInsensitive) == 0)
            c.replace("webFKParentC", Value(key.isText() ? rtrim(key.text()) : key.toString()));
        else
            c.replace("webFKProduct", Value(key.toInt()));
    });
}
