#pragma once

#include "bcBizObjV3Array.h"

// What a version-2 category and a category of a storefront tree share: the
// storefront path made from the category's names, the path before and after
// a save, the image member, a refused path made unique, and the redirect
// from a path that changed. The two classes keep their state here and call
// in from their hooks.
class bcCategoryPaths {
public:
    // "a"-"z", "0"-"9" and "/" stay; separators become one "-"; a double
    // quote after a digit becomes "in", an apostrophe "ft"; the rest goes.
    static QString stripNonChar(const QString& text);
    // A name path such as Shoes:Boots in one of the four shapes of the
    // options dialog; any other shape gives "".
    static QString makeURL(const QString& namePath, const QString& shape);

    QString m_cOldURL;
    QString m_cURL;
    bool m_lPhotoChanged = false;
    bool m_lFixing400 = false;
    int m_nError400Retries = 0;
    bk::Value m_oIsInStoreRecord;

protected:
    explicit bcCategoryPaths(bcBizObj& self) : m_self(self) {}
    virtual ~bcCategoryPaths() = default;

    // The shape of the profile.
    QString pathFor(const QString& namePath) const;
    // A record's path (text, or the path of a url object); with a store id
    // the record a look-up finds. With the flag, the storefront's address
    // in front.
    QString urlOf(const bk::Value& source, bool withDomain);
    QString fullNameOf(const bk::Value& id);
    void startSave();
    // The path and text members of a body by the profile's switches; the
    // url member is set by the caller's shape (text or object).
    void pathRules(const bk::RecordPtr& body, bool treeShape);
    bool retryPath();
    void afterSave(const bk::RecordPtr& local);
    void fullNamesAfterQuery();
    void keepFound(const bk::Value& found);
    void categoryTags();

    bcBizObj& m_self;
};

// A category of the store's single storefront (version 2).
class bcCategory : public bcBizObj, public bcCategoryPaths {
    Q_OBJECT
    Q_PROPERTY(QString cOldURL MEMBER m_cOldURL)
    Q_PROPERTY(QString cURL MEMBER m_cURL)
    Q_PROPERTY(bool lPhotoChanged MEMBER m_lPhotoChanged)
    Q_PROPERTY(bool lFixing400 MEMBER m_lFixing400)
    Q_PROPERTY(int nError400Retries MEMBER m_nError400Retries)

public:
    explicit bcCategory(QObject* parent = nullptr);

    Q_INVOKABLE QString makeURL(const QString& namePath) const { return pathFor(namePath); }
    Q_INVOKABLE QString getURL(const bk::Value& source, bool withDomain = false) { return urlOf(source, withDomain); }
    Q_INVOKABLE QString getFullName(const bk::Value& id = {}) { return fullNameOf(id); }

    void addTags() override;
    void saveStartHook() override { startSave(); }
    void preSaveHook(const bk::RecordPtr& remote) override;
    bool fix400Error(const bk::RecordPtr&) override { return retryPath(); }
    void postSaveHook(const bk::RecordPtr& local) override { afterSave(local); }
    void postQueryHook(const bk::Value&) override { fullNamesAfterQuery(); }
    void isInStoreHook(const bk::Value& found) override { keepFound(found); }
};

// A category of one storefront's category tree (version 3, array bodies).
class bcCategoryTreeCategory : public bcBizObjV3Array, public bcCategoryPaths {
    Q_OBJECT
    Q_PROPERTY(QString cOldURL MEMBER m_cOldURL)
    Q_PROPERTY(QString cURL MEMBER m_cURL)
    Q_PROPERTY(bool lPhotoChanged MEMBER m_lPhotoChanged)
    Q_PROPERTY(bool lFixing400 MEMBER m_lFixing400)
    Q_PROPERTY(int nError400Retries MEMBER m_nError400Retries)

public:
    explicit bcCategoryTreeCategory(QObject* parent = nullptr);

    Q_INVOKABLE QString makeURL(const QString& namePath) const { return pathFor(namePath); }
    Q_INVOKABLE QString getURL(const bk::Value& source, bool withDomain = false) { return urlOf(source, withDomain); }
    Q_INVOKABLE QString getFullName(const bk::Value& id = {}) { return fullNameOf(id); }

    void addTags() override;
    void saveStartHook() override { startSave(); }
    void preSaveHook(const bk::RecordPtr& remote) override;
    bool fix400Error(const bk::RecordPtr&) override { return retryPath(); }
    void postSaveHook(const bk::RecordPtr& local) override { afterSave(local); }
    void postQueryHook(const bk::Value&) override { fullNamesAfterQuery(); }
    void isInStoreHook(const bk::Value& found) override { keepFound(found); }
    void preDeleteHook(const bk::RecordPtr& remote) override;
};
