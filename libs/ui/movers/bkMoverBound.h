#pragma once

#include "bkMover.h"

class bkRecordInterface;

// A mover whose Selected list stands for the rows of a link table of the
// host form: one link row per chosen key (column 2 of a row). The lists
// load once per edit session of the form, so moves survive a refresh in the
// middle of an edit; the form's save writes the choice back.
//
// Other objects choose a key for the user by name: selectByFK(key).
class bkMoverBound : public bkMover {
    Q_OBJECT
    Q_PROPERTY(QString cBoundAlias MEMBER m_cBoundAlias)
    Q_PROPERTY(QString cFK MEMBER m_cFK)
    Q_PROPERTY(QString cFKTag MEMBER m_cFKTag)
    Q_PROPERTY(QString cEditSession MEMBER m_cEditSession)

public:
    explicit bkMoverBound(QWidget* parent = nullptr);

    // Marks the mover as worked in and moves the Available row of the key to
    // Selected; nothing moves when no row has it.
    Q_INVOKABLE void selectByFK(const QVariant& key);
    // The first Available row (from 1) whose key is the one given; 0 when none.
    Q_INVOKABLE int getRow(const QVariant& key) const;
    // The first refresh of each edit session of the host form loads the
    // lists; later ones refresh the members only.
    Q_INVOKABLE void refresh() override;
    // Deletes the link rows no longer chosen, then adds those newly chosen.
    // True when nothing was to be written or every write went; false when a
    // link row's delete or save failed, so the form's save fails too.
    Q_INVOKABLE bool save() override;

    // The link cursor adapter of the host form named by cBoundAlias.
    bkRecordInterface* boundCursor() const;

protected:
    // The owner fills aSelections with every row that may be chosen: text
    // in column 1, key in column 2.
    virtual void refreshSelectionsArray() {}
    // With the link adapter on the new row (its key already set) and the
    // Selected row number; the owner sets the link's other fields.
    virtual void preSaveHook(bkRecordInterface* cursor, int row) {}
    // With the link adapter on the row about to be deleted.
    virtual void preDeleteHook(bkRecordInterface* cursor) {}

    QString m_cBoundAlias;
    QString m_cFK;
    QString m_cFKTag;
    QString m_cEditSession;

private:
    bool selectedHas(const QVariant& key) const;
};
