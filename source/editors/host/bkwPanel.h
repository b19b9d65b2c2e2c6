#pragma once

#include "bkContainerControl.h"

#include <QGridLayout>
#include <QString>

class bkFieldCaptionLabel;

// A panel of the editors: members laid out in rows of caption and control,
// each member that edits a field remembering that field, so the panel (or a
// host that edits another table) binds them all to one alias. Each refresh
// shows the bound fields of the current record.
class bkwPanel : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkwPanel(QWidget* parent = nullptr);

    // Every member with a field becomes alias.field.
    Q_INVOKABLE void rebind(const QString& alias);
    void refresh() override;

protected:
    // A member of that class, named, in the row and column given (-1: a new
    // row); field names the field it edits under the panel's alias.
    template <typename T>
    T* place(const char* name, int row = -1, int column = 1, const QString& field = {}, QWidget* holder = nullptr)
    {
        QWidget* owner = holder ? holder : this;
        auto* m = new T(owner);
        m->setObjectName(QString::fromLatin1(name));
        m->setName(QString::fromLatin1(name));
        QGridLayout* g = qobject_cast<QGridLayout*>(owner->layout());
        if (g) g->addWidget(m, row < 0 ? g->rowCount() : row, column);
        if (!field.isEmpty()) remember(m, field);
        return m;
    }
    // A caption label in column 0 of the row given.
    bkFieldCaptionLabel* caption(const char* name, const QString& text, int row, const QString& field = {},
                                 QWidget* holder = nullptr);
    static void remember(QWidget* member, const QString& field);
    // The bound fields shown again; members of the holder only.
    static void showFields(QWidget* holder);
    // With lAutoEnableMembers: the panel's own enabled state and its own
    // (not its window's) visibility for every member, then their refresh.
    void refreshMembersOf(QWidget* holder, const QObject* except = nullptr);

    QString m_alias = QStringLiteral("bkproduct");
};
