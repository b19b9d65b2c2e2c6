#pragma once

#include "bcBizObjV3Array.h"

#include <QList>
#include <QPair>
#include <QVariantList>

// Name and store id of each row of a listing object ("<empty>", 0 alone when
// there is none), for the lists of the editors and the tree view.
using bcNamedRows = QList<QPair<QString, qlonglong>>;

// The store's category trees, one for each storefront.
class bcCategoryTree : public bcBizObjV3Array {
    Q_OBJECT

public:
    explicit bcCategoryTree(QObject* parent = nullptr);

    // After a query: the trimmed name and the id of each row, only rows of
    // that platform when one is given. Answers the count of rows filled.
    int getCategoryTreeArray(bcNamedRows& rows, const QString& platform = {});
    // The same rows, each (name, id), for callers that reach the trees by
    // name; empty when the store reports none.
    Q_INVOKABLE QVariantList getCategoryTreeArray();
    void addTags() override;
};

// A metafield of one category in the program's own namespace.
class bcCategoryMetafield : public bcBizObjV3 {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKCategory MEMBER m_nWebFKCategory)

public:
    explicit bcCategoryMetafield(QObject* parent = nullptr);
    void setFieldDefaults() override;
    void addTags() override;

    qlonglong m_nWebFKCategory = 0;
};

// The store's sales channels. No caller yet: it answers the contract.
class bcChannel : public bcBizObjV3 {
    Q_OBJECT

public:
    explicit bcChannel(QObject* parent = nullptr);

    int getChannelArray(bcNamedRows& rows, const QString& platform = {});
    void addTags() override;
    // The kind and platform of a channel are fixed once it exists.
    void preSaveHook(const bk::RecordPtr& remote) override;
};

// The channels a product is listed in. Every save is an update, answered
// 204 without a body. No caller yet: it answers the contract.
class bcChannelAssignment : public bcBizObjV3Array {
    Q_OBJECT

public:
    explicit bcChannelAssignment(QObject* parent = nullptr);

    void lAdd_assign(bool) override { m_lAdd = false; }
    bk::RecordPtr new_() override;
    void saveStartHook() override { m_lAdd = false; }
    bool success(const bk::Value& answer) override;
};

// The storefront's custom template of one entity (a product for the extras
// push). Saves are always updates, which the store answers 200.
class bcCustomTemplateAssociation : public bcBizObjV3Array {
    Q_OBJECT
    Q_PROPERTY(QString cParent MEMBER m_cParent)
    Q_PROPERTY(qlonglong nWebFKParent MEMBER m_nWebFKParent)

public:
    explicit bcCustomTemplateAssociation(QObject* parent = nullptr);

    QString getQueryParms() override;
    void saveStartHook() override { m_lAdd = false; }
    // The store finds the association by its entity and channel: the id is
    // only read.
    void preSaveHook(const bk::RecordPtr& remote) override { remote->remove("id"); }
    bool success(const bk::Value& answer) override;
    void setFieldDefaults() override;

    QString m_cParent;
    qlonglong m_nWebFKParent = 0;
};
