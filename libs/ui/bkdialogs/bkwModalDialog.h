#pragma once

#include "bkModalDialog.h"

#include <memory>

// The application's dialog: the framework's modal dialog with the
// application's icon and the calling protocol of a dialog that answers:
// OK and Cancel only hide it, so the modal show returns with the dialog
// alive and the caller reads its result properties; dropping the caller's
// reference (DialogPtr) ends it, with the tables and the data session it
// made, whatever lHideOnClose says.
class bkwModalDialog : public bkModalDialog {
    Q_OBJECT

public:
    explicit bkwModalDialog(QWidget* parent = nullptr);
    explicit bkwModalDialog(Session session, QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override { hide(); }
    Q_INVOKABLE void cancel() override;

    // The caller's drop: always the end of the dialog.
    void releaseObject() override;
};

struct bkwDialogRelease {
    void operator()(QObject* dialog) const { bk::MemberKit::release(dialog); }
};
// The caller's reference to a dialog it made.
using DialogPtr = std::unique_ptr<QObject, bkwDialogRelease>;
