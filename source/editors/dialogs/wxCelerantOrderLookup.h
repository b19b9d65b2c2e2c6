#pragma once

#include "bkwModalDialog.h"

class bkLabelControl;
class bkTextBox;

// "Celerant Order Query": under which store and receipt number a web order
// landed in Celerant. OK looks the typed number up and leaves the dialog
// open for the next one; Cancel closes it. The receipt reader is made by
// its class name ("wxReceiptCursorAdapter") and takes the receipt's our_num,
// "W" and the number, as a bound value.
class wxCelerantOrderLookup : public bkwModalDialog {
    Q_OBJECT

public:
    explicit wxCelerantOrderLookup(QWidget* parent = nullptr);

    Q_INVOKABLE void ok() override { queryCelerant(); }
    // One answer as a message; the text box is empty again afterwards.
    Q_INVOKABLE void queryCelerant();

    // The order number to look up: a leading W or w dropped, blanks around
    // it removed.
    static QString lookupValue(const QString& typed);

    bkLabelControl* lblLookup;
    bkTextBox* txtLookup;
};
