#pragma once

namespace bk::backoffice {
// The Celerant readers and order writer under their class names.
void registerCelerantClasses();
}
