#pragma once

#include "bkKitControl.h"

#include <QWidget>

// A page of bkPageFrame. Its content panel, named by class and library, is
// made through the factory on the page's first activation only, so a page
// the user never opens never loads its panel's data.
class bkPage : public QWidget, public bkKitControl {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString caption MEMBER m_caption)
    Q_PROPERTY(QString cMemberClass MEMBER m_cMemberClass)
    Q_PROPERTY(QString cMemberLibrary MEMBER m_cMemberLibrary)
    Q_PROPERTY(bool lMatchWidth MEMBER m_lMatchWidth)
    Q_PROPERTY(bool lDestroying READ lDestroying)

public:
    explicit bkPage(QWidget* parent = nullptr);
    ~bkPage() override;

    virtual bool init(const QVariantList& = {}) { return true; }
    void release();
    void releaseObject() override { release(); }

    // Each time the page becomes the active one.
    void activate();
    QObject* oMember() const;
    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE void refreshExcept(QObject* control);
    // The controls of the page in their order.
    QObjectList members() const;

protected:
    void cleanup() override;
    bool releasesEveryObject() const override { return true; }

private:
    QString m_caption;
    QString m_cMemberClass;
    QString m_cMemberLibrary;
    bool m_lMatchWidth = false;
};
