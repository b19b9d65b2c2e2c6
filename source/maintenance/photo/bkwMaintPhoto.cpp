/*
 * Walks the whole photo table once, after its ordinals have been set anew, and deletes archived
 * and ownerless rows together with their image files. init gets the photo table and opens it to
 * all photos; doMaintenance then asks orphan about each row that is not archived. orphan relies on
 * owners, which reads the keys of an owner table on first use and keeps them in m_owners for the
 * rest of the run. A failed lookup is kept there as well, and it counts as "not an orphan".
 */
#include "bkwMaintPhoto.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "StoredRows.h"
#include "bkwCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"

#include <QFile>

using bk::Value;

namespace {

const QString kOrigin = QStringLiteral("bkwMaintPhoto");

// A field the record does not have reads as empty text, the same as a blank one.
QString text(const bk::RecordPtr& r, const char* field)
{
    return r->hasProperty(field) ? bk::catalog::storedText(r->get(field)).trimmed() : QString();
}

// Only a file inside its image folder: a stored name must not reach others.
void eraseOwned(const char* folderSetting, const QString& name)
{
    const QString file = bkwPhotoCursorAdapter::ownedFile(folderSetting, name);
    if (!file.isEmpty()) QFile::remove(file);
}

} // namespace

bkwMaintPhoto::bkwMaintPhoto(QObject* parent) : bkwMaint(parent) {}

bool bkwMaintPhoto::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_photo = qobject_cast<bkwPhotoCursorAdapter*>(getObjectRef(QStringLiteral("photo"), QStringLiteral("oPhoto")));
    if (!m_photo) return false;
    // Has to be set before doMaintenance queries the table, so that the walk covers the photos of
    // all owners.
    m_photo->setLAllPhotos(true);
    return true;
}

const QSet<qint64>* bkwMaintPhoto::owners(const QString& parent)
{
    // Callers pass the parent name in upper case, so that "Family" and "FAMILY" share one entry. A
    // lookup that failed is stored too, as an empty optional, and is not tried again until
    // m_owners is cleared.
    auto known = m_owners.find(parent);
    if (known == m_owners.end()) {
        std::optional<QSet<qint64>> keys;
        bkwCursorAdapter* table = nullptr;
        // For the parent "FAMILY" this asks for the object "family" under the reference name
        // "oFAMILY". An empty parent, or an object that is no cursor adapter, leaves table null
        // and the photo is kept.
        if (!parent.isEmpty())
            table = qobject_cast<bkwCursorAdapter*>(getObjectRef(parent.toLower(), QStringLiteral("o") + parent));
        // A family member that does not sync as a product owns images too, so
        // the product table is asked about every row it holds.
        if (table && table->metaObject()->indexOfProperty("lAllProducts") >= 0) table->setProperty("lAllProducts", true);
        // Only the keys are read: the owners' rows themselves are not needed.
        if (table && table->countRows() >= 0) {
            try {
                const bk::CursorPtr c = bk::catalog::readStored(*table, "select pk from " + table->getTable().toStdString());
                keys.emplace();
                for (bk::RecNo r = 1; r <= c->reccount(); ++r) keys->insert(c->value(r, 0).toInt());
            } catch (const std::exception&) {
                // The keys read before the failure are thrown away. A partial set would make the
                // owners still unread look deleted, and their images would go.
                keys.reset();
            }
        }
        known = m_owners.insert(parent, keys);
    }
    // The pointer leads into the m_owners entry and may dangle after a later insert, so use it at
    // once, as orphan does, and don't hold it across another call of owners.
    return known.value() ? &*known.value() : nullptr;
}

bool bkwMaintPhoto::orphan(const QString& parent, qint64 fk, qint64 pk)
{
    const QSet<qint64>* keys = owners(parent);
    if (!keys) {
        bk::AppServices::current().trace(QStringLiteral("Photo kept, its owner could not be looked up: pk ") +
                                             QString::number(pk) + QStringLiteral(", ") + parent +
                                             QStringLiteral(" ") + QString::number(fk),
                                         kOrigin + QStringLiteral(".isOrphan"), true);
        return false;
    }
    // A table that was read but holds no rows gives an empty set, and then every photo of that
    // parent is an orphan.
    return !keys->contains(fk);
}

bool bkwMaintPhoto::isOrphan(const bk::RecordPtr& photo)
{
    return orphan(text(photo, "parent").toUpper(), photo->get("fk").toInt(), photo->get("pk").toInt());
}

QString bkwMaintPhoto::photoText(const char* field)
{
    return bk::catalog::storedText(m_photo->getValue(QString::fromLatin1(field))).trimmed();
}

QDateTime bkwMaintPhoto::doMaintenance(bool)
{
    bk::AppServices& app = bk::AppServices::current();
    const QString bench = app.benchmarkStart();
    app.trace(QStringLiteral("\\/\\/\\/---Daily maintenance begins---\\/\\/\\/"), kOrigin, true);
    emit progressReset();
    emit progressCaption(QStringLiteral("Daily Photo Maintenance"));
    emit progressStatus(QStringLiteral("Set ordinals..."));
    // Keys from an earlier run, or from calls of isOrphan before this one, may be out of date, so
    // each run reads the owner tables afresh.
    m_owners.clear();
    // A photo table that cannot be read leaves the step due again.
    if (m_photo->query() < 0) {
        app.trace(QStringLiteral("The photo table could not be read: nothing done."), kOrigin, true);
        return {};
    }
    m_photo->setOrdinals();
    emit progressReset();
    emit progressTotal(m_photo->reccount());
    for (m_photo->goTop(); !m_photo->eof(); m_photo->skip()) {
        const QString parent = photoText("parent").toUpper();
        // Archived rows need no owner lookup.
        if (parent == QLatin1String("ARCHIVE") ||
            orphan(parent, m_photo->getValue(QStringLiteral("fk")).toInt(), m_photo->getPK())) {
            // The files go first because their names stand in the row: after delete_ the current
            // row could no longer be relied on to give them.
            eraseOwned("cSourceImagesFolder", photoText("imageSource"));
            eraseOwned("cResizedImagesFolder", photoText("imageName"));
            m_photo->delete_();
        }
        emit progressUpdate();
    }
    app.benchmarkStop(bench, QStringLiteral("Daily Photo Maintenance"), kOrigin, 1);
    app.trace(QStringLiteral("/\\/\\/\\---Daily photo maintenance complete---/\\/\\/\\"), kOrigin, true);
    // A valid time marks the run as done, in contrast to the null one returned when the table
    // could not be read.
    return now();
}
