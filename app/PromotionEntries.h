#pragma once

namespace QMWidgets {
class PromoMenuBar;
}

// Fills the "More" menu with the maker's other applications: six links, a
// separator, one store entry and two more links. The application and the
// introduction slides that picture its menu share this list.
void addPromotionEntries(QMWidgets::PromoMenuBar* bar);
