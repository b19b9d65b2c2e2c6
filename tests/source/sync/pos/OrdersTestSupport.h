#pragma once

// The orders step as its tests run it: one run by a new engine with the
// messages it posted kept, and the stored order read back.

#include "ProductPullTestSupport.h"

namespace pulltest {

class OrdersRun : public ProductPull {
protected:
    // One run of the step by a new engine; its answer.
    bool run()
    {
        bkwSyncPOS* pos = make();
        if (!pos) return false;
        posted.clear();
        QObject::connect(pos, &bkwSyncEngine::postMessage, [this](const QString& text, bool, int, int, bool) {
            posted << text;
        });
        return pos->syncInvoices();
    }
    bk::Value orderField(int64_t pk, const std::string& name)
    {
        bk::CursorPtr c = store->select("select \"" + name + "\" from invoice where pk = ?1", {bk::Value(pk)});
        return c && c->reccount() ? c->value(1, 0) : bk::Value();
    }
    std::string notes(int64_t pk)
    {
        const bk::Value v = orderField(pk, "merchantNotes");
        return v.isText() ? v.text() : std::string();
    }
    bool flagOf(int64_t pk, const char* name) { return orderField(pk, name).toBool(); }

    QStringList posted;
};

} // namespace pulltest
