/*
 * Orders list entries and works out page numbers for them. Sorting goes through one case-blind
 * comparison, and the waypoint functions touch only the page numbers, not the items.
 */
#include "navdata/lists.h"

#include <algorithm>

namespace volmira {

namespace {
// Unsigned, so bytes above 127 sort after ASCII.
unsigned char Fold(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}
}  // namespace

void SortNoCase(std::vector<std::string>& items) {
    std::stable_sort(items.begin(), items.end(), LessNoCase);
}

void SortAndPage(PagedList& list, int perPage) {
    SortNoCase(list.items);
    int n = static_cast<int>(list.items.size());
    list.page = 1;
    // perPage must not be 0. With six a page, 6 items make one page and 7 make two.
    list.pageCount = n > 0 ? (n - 1) / perPage + 1 : 1;
}

void ShowFirstWaypointPage(PagedList& waypointPages, int wptCount) {
    waypointPages.page = 1;
    waypointPages.pageCount = wptCount / kWaypointsPerPage + 1;
}

void SetWaypointPageCount(PagedList& waypointPages, int wptCount) {
    // Here 4 waypoints give one page and 5 already give two.
    waypointPages.pageCount = wptCount / kWaypointsPerPage + 1;
    if (waypointPages.page > waypointPages.pageCount) waypointPages.page = waypointPages.pageCount;
    if (waypointPages.page < 1) waypointPages.page = 1;
}

}  // namespace volmira
