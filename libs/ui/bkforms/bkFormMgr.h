#pragma once

#include "bkSession.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace bk {
class FreeTable;
}
class bkForm;

// The registry of the forms the menus and the main window open: hidden
// instances are reused, registered forms report their own hide, cancel and
// destroy, and maintenance forms get their last position back from the
// free table formSettings in the application home.
//
// Names given to getHidden, isOpen and closeFormByName match every form
// whose name begins with them, without regard to case.
class bkFormMgr : public bkSession {
    Q_OBJECT
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(int nCascadeSpacing MEMBER m_nCascadeSpacing)
    Q_PROPERTY(bool lOpening READ lOpening)

public:
    explicit bkFormMgr(QObject* parent = nullptr);
    ~bkFormMgr() override;

    // The base load, then formSettings, made when missing.
    void load() override;

    Q_INVOKABLE QObject* openForm(const QString& className, const QString& classLib = {});
    Q_INVOKABLE QString add(QWidget* form, const QString& classLib = {});
    Q_INVOKABLE void closeForm(const QString& index);
    Q_INVOKABLE void closeFormByName(const QString& name);
    Q_INVOKABLE void closeAll();
    Q_INVOKABLE void hideForm(QObject* form);
    Q_INVOKABLE QObject* getHidden(const QString& className, const QString& classLib = {}) const;
    Q_INVOKABLE bool isOpen(const QString& name) const;
    Q_INVOKABLE int countVisible() const;
    Q_INVOKABLE void cascade();
    Q_INVOKABLE void tileVertical();
    Q_INVOKABLE void restoreSettings(QWidget* form);
    Q_INVOKABLE bool saveSettings(QWidget* form);
    Q_INVOKABLE void clearSettings();

    int count() const { return static_cast<int>(m_forms.size()); }
    bool lOpening() const { return m_lOpening; }
    // The registered forms in registration order; gone ones as null.
    QList<QWidget*> forms() const;
    QString settingsPath() const;
    // formSettings in that home folder; the main window keeps its place there too.
    static QString settingsPathIn(const QString& home);

protected:
    virtual void beforeOpen() {}
    virtual void afterOpen() {}
    virtual void afterClose() {}
    virtual void afterHide() {}
    virtual void addToMenu(QWidget*) {}
    virtual void removeFromMenu(QWidget*) {}
    // The main window of the application; null before it exists.
    static QWidget* mainWindow();

private slots:
    void formCancelled();

private:
    struct Entry {
        QString index;
        QPointer<QWidget> form;
        QString classLib;
    };
    void bind(QWidget* form);
    void closeMatching(const std::function<bool(const Entry&)>& which);
    void waitMessage(const QString& text);
    static QString formName(const QWidget* form);
    // The table at the path, made when missing and read through once.
    static std::unique_ptr<bk::FreeTable> openSettings(const QString& path);
    // A free name for a damaged table kept beside the path, stamped with the time.
    static QString asideName(const QString& path);

    QList<Entry> m_forms;
    int m_nCascadeSpacing = 25;
    bool m_lOpening = false;
    int m_nextIndex = 0;
    std::unique_ptr<bk::FreeTable> m_settings;
};
