// The product pull's rows written in batches: one transaction holds the
// writes of many products, as a commit per product was most of a pull's
// writing.
//
// A batch that cannot be completed is rolled back whole: no product of it
// is in the file then, and the rows the rollback put back as pending in the
// session's cursors are taken back too, so no later move writes part of a
// product. What follows depends on why:
// - a product's steps threw: the products before it in the batch are pulled
//   again one at a time, each write on its own as without batches, and the
//   fault goes on to the caller; the failing product is not in the file at
//   all (never half of it), and the next pull adds it.
// - the commit failed, or the error manager took the levels back while it
//   handled a fault, or a write inside marked the level failed: the batch's
//   products are pulled again one at a time, as without batches, so each
//   meets its own fault as it would have alone.
// The counters go back to where the batch began before its rows run again.

#include "bkwSyncPOS.h"

#include "CatalogTransactions.h"
#include "Cursor.h"
#include "DataSession.h"
#include "Record.h"
#include "bkwProductCursorAdapter.h"

#include <exception>
#include <vector>

namespace {

constexpr int kRowsPerBatch = 250;

// The cursors whose pending rows are written when the pointer leaves them;
// a table-buffered cursor holds its changes for its owner's save or cancel
// and is left alone.
std::vector<bk::CursorPtr> rowBuffered(bk::DataSession& session)
{
    std::vector<bk::CursorPtr> out;
    for (const std::string& alias : session.aliases())
        if (bk::CursorPtr c = session.find(alias); c && c->buffering() == bk::Buffering::Row && c->hasPendingChanges())
            out.push_back(std::move(c));
    return out;
}

// The pending rows written, as moving off them would write them, so a batch
// begins and ends with nothing pending that belongs to another batch.
void writePending(bk::DataSession& session)
{
    for (const bk::CursorPtr& c : rowBuffered(session))
        for (bk::RecNo r : c->pendingRows()) c->commitRow(r);
}

// After a rollback: what is pending is what the rolled-back writes put back.
void revertPending(bk::DataSession& session)
{
    for (const bk::CursorPtr& c : rowBuffered(session)) c->revertAll();
}

} // namespace

void bkwSyncPOS::pullRows(RowContext& context, bkRecordInterface* reader, bkwProductCursorAdapter* products,
                          qint64& done)
{
    bk::DataSession& session = products->workSession();
    bk::CatalogTransactions& levels = bk::CatalogTransactions::of(session);
    const auto counters = [this] {
        return std::vector<int>{m_nQtyUpd,       m_nProductsAdd, m_nProductsUpd, m_nCategoriesAdd, m_nCategoriesUpd,
                                m_nOEMAdd,       m_nOEMUpd,      m_nWarnings,    m_nErrors};
    };
    const auto restore = [this](const std::vector<int>& v) {
        int* fields[] = {&m_nQtyUpd, &m_nProductsAdd, &m_nProductsUpd, &m_nCategoriesAdd, &m_nCategoriesUpd,
                        &m_nOEMAdd, &m_nOEMUpd,      &m_nWarnings,    &m_nErrors};
        for (std::size_t i = 0; i < v.size(); ++i) *fields[i] = v[i];
    };
    const auto row = [&] {
        const bk::RecordPtr record = reader->getRecord();
        if (record) syncProductRow(context, record);
        emit progressUpdate(++done);
    };

    reader->goTop();
    while (!reader->eof() && !m_lCancel) {
        const bk::CursorPtr rows = reader->cursor();
        const bk::RecNo first = rows ? rows->current() : 0;
        const std::vector<int> before = counters();
        const qint64 doneBefore = done;
        writePending(session);
        const int base = levels.transactionLevel();
        products->beginTransaction();
        // Inside the batch: the level is still the batch's own.
        const auto intact = [&] { return levels.transactionLevel() == base + 1 && !levels.levelFailed(); };
        bool whole = intact() && first > 0;
        int taken = 0; // rows begun in the batch, a failing one among them
        std::exception_ptr fault; // a product's, not the batch's end
        bool ending = false;
        try {
            for (; whole && taken < kRowsPerBatch && !reader->eof() && !m_lCancel; reader->skip()) {
                ++taken;
                row();
                whole = intact();
            }
            ending = true;
            if (whole) {
                writePending(session);
                whole = intact();
            }
            if (whole) levels.commit();
        } catch (...) {
            whole = false;
            if (!ending) fault = std::current_exception();
        }
        if (whole) continue;

        while (levels.transactionLevel() > base) levels.rollback();
        revertPending(session);
        restore(before);
        done = doneBefore;
        if (first == 0) {
            // A reader without a cursor to go back in: one row at a time from here.
            if (fault) std::rethrow_exception(fault);
            for (; !reader->eof() && !m_lCancel; reader->skip()) row();
            return;
        }
        reader->goto_(bk::Value(static_cast<int64_t>(first)));
        const int again = fault ? taken - 1 : taken;
        for (int i = 0; i < again && !reader->eof() && !m_lCancel; ++i, reader->skip()) row();
        if (fault) std::rethrow_exception(fault);
    }
}
