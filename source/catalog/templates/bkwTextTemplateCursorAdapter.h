#pragma once

#include "Record.h"
#include "bkwCursorAdapter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Named pieces of HTML that descriptions and warranty texts embed by the
// link "@template" + name + "@". Stored texts keep their links; merge puts
// the templates' texts in their place in a record about to be sent.
class bkwTextTemplateCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwTextTemplateCursorAdapter(QObject* parent = nullptr);

    // A field is scanned at most this often: a template that links to
    // itself, directly or through others, stops there.
    static constexpr int kMaxMergeRounds = 100;

    // A link as a stored text is searched and rewritten for it: exactly, as
    // the text reads once it is taken as UTF-8 into a QString. A text of
    // well-formed UTF-8 not opening with a byte-order mark (which that
    // reading drops) reads as its bytes, and is searched and rewritten as
    // bytes; any other goes through the QString.
    class Link {
    public:
        explicit Link(const QString& link);
        // Whether the text (a cell of a memo field) holds the link.
        bool heldBy(const bk::Value& text) const;
        // The text with each of its links written as the other link, as
        // QString::replace writes them, in UTF-8; nothing when it holds none.
        std::optional<std::string> rewritten(const bk::Value& text, const Link& to) const;

    private:
        QString m_link;
        std::string m_bytes;
        // The link reads back as itself from its bytes.
        bool m_asBytes = false;
    };

    // The text of the template of that name; empty when there is none.
    Q_INVOKABLE QString getTemplate(const QString& name);
    // Whether a row other than the key to ignore has the name without
    // regard to case.
    Q_INVOKABLE bool isDupe(const QString& name, qint64 ignoreKey = 0);
    // Replaces every link in the record's named text fields ("description"
    // when the list is empty) with the linked template's text. The record
    // is changed; nothing is saved.
    void merge(const bk::RecordPtr& record, const QString& fields = {});
    // The rows of a product or family table whose description or warranty
    // holds the link exactly (with regard to case), read again so texts that
    // took it since count. Only the rows that may hold it are read: on a
    // large catalogue the users are few. Nothing when the read fails.
    static std::optional<std::vector<bk::RecNo>> readUsers(bkCursorAdapter& table, const QString& link);
    // As above, but only the rows of the given keys are read: the keys of
    // the rows that may hold the link, found beforehand (see holderKeys).
    static std::optional<std::vector<bk::RecNo>> readUsers(bkCursorAdapter& table, const QString& link,
                                                           const std::vector<int64_t>& keys);
    // The keys of the stored rows of the table whose description or warranty
    // may hold each link (the store's like, which may ignore case), found in
    // one pass over the texts: one list per link, in the order of the links.
    // Nothing when the read fails.
    static std::optional<std::vector<std::vector<int64_t>>> holderKeys(bkCursorAdapter& table,
                                                                       const std::vector<QString>& links);
    // A rename's old link: the next save, whose re-save of the users passes
    // over the products' and families' texts anyway, also finds the rows
    // that may hold it in that pass. takeHolderKeys answers them once.
    void alsoFindHolders(const QString& link) { m_alsoFind = link; }
    // The keys that the last save found for the link given to
    // alsoFindHolders, for the table of that object key ("product",
    // "family"); nothing when that save did not look for them there.
    std::optional<std::vector<int64_t>> takeHolderKeys(const QString& key, const QString& link);

protected:
    void addGridColumns() override;
    void addTags() override;
    // Every product and family whose description or warranty holds the
    // saved template's link is saved again, so it becomes due for sync.
    void postSaveHook() override;

private:
    // Moves to the template whose whole name is the given one, with regard
    // to case (trailing blanks aside).
    bool seekName(const QString& name);
    QString mergeField(QString text, const QString& field);
    // The merged text for a link's name as written; empty text for a
    // missing or inactive template.
    QString replacementFor(const QString& writtenName);
    void resaveUsers(const QString& key, const QString& link, const QString& name, const QString& alsoFind);

    QString m_alsoFind;
    // The link the last save looked for besides its own, and the keys found
    // per object key.
    QString m_foundLink;
    std::map<QString, std::vector<int64_t>> m_found;
};
