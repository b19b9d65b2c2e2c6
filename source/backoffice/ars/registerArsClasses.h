#pragma once

namespace bk::backoffice {
// The ARS readers and order writer, under the names of the ARS class library
// ("bkwDataARS.bkwCategoryCursorAdapter" ...): the catalogue has classes of
// the same short names.
void registerArsClasses();
} // namespace bk::backoffice
