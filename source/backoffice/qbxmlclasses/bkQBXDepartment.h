/*
 * Declares the department list, whose one override supplies its fixed columns.
 */
#pragma once

#include "bkQuickBooksXML.h"

// Departments.
class bkQBXDepartment : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXDepartment(QObject* parent = nullptr);
    bool setupFieldArray(const QString& specs = {}) override;
};
