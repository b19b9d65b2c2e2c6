#pragma once

#include "bkContainerControl.h"

#include <QDateTime>

class QDateTimeEdit;
class bkCheckBox;

// A date and time chosen with a drop-down calendar or, with "UpDown"
// ticked, a spinner. The host reads tSelectedDateTime; each change by the
// user refreshes the host by the operation refreshMethod names.
class bkwCtrDateTimePicker : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QDateTime tSelectedDateTime MEMBER m_tSelectedDateTime)
    Q_PROPERTY(QString refreshMethod MEMBER m_refreshMethod)
    Q_PROPERTY(int nVisibleTop MEMBER m_nVisibleTop)
    Q_PROPERTY(int nVisibleLeft MEMBER m_nVisibleLeft)
    Q_PROPERTY(bool Enabled READ lEnabled WRITE setPickerEnabled)
    Q_PROPERTY(bool Visible READ lVisible WRITE setPickerVisible)
public:
    explicit bkwCtrDateTimePicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bool lEnabled() const { return m_lEnabled; }
    void setPickerEnabled(bool on);
    bool lVisible() const { return m_lVisible; }
    // Hidden it stands at left -2000, since the component does not always
    // hide; shown again it takes the focus once and hands it back.
    void setPickerVisible(bool on);

    QDateTimeEdit* oleDTPicker;
    bkCheckBox* chkUpDown;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void changed(const QDateTime& value);
    void upDownClicked(bool on);

    QDateTime m_tSelectedDateTime;
    QString m_refreshMethod = QStringLiteral("refresh");
    int m_nVisibleTop = 0;
    int m_nVisibleLeft = 0;
    bool m_lEnabled = true;
    bool m_lVisible = true;
    bool m_restoring = false;
};
