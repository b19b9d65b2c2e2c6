#pragma once

#include "ksBizObj.h"

#include <QStringList>

// One web order as a Keystroke transaction: the opening lines, the order's
// mapped fields with the keys Keystroke expands, the finished line blocks
// and the closing line, written as wxWebOrder.txt.
class ksSalesOrder : public ksBizObj {
    Q_OBJECT
    Q_PROPERTY(QStringList aDetails MEMBER m_aDetails)

public:
    explicit ksSalesOrder(QObject* parent = nullptr);
    ~ksSalesOrder() override;

    void setFieldDefaults() override;
    // A new order row starts without line blocks.
    bk::RecordPtr appendBlank() override;
    void addDetail(const QString& block) { m_aDetails << block; }
    const QStringList& aDetails() const { return m_aDetails; }

protected:
    QString beforeRemapToKS(const bk::RecordPtr& record, const QString& text) override;
    QString beforeRemapToKSField(const bk::RecordPtr& record, const QString& line) override;
    QString afterRemapToKS(const bk::RecordPtr& record, const QString& text) override;
    // Shipping travels as a line unless the header carries it; tax is the
    // web store's when it computes it.
    bool allowSerialize(const QString& field) override;

private:
    QStringList m_aDetails;
};
