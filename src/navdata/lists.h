// The two lists of the CDU as plain data: the selection list (database entries, six a page) and
// the file list (procedure and plan file names, five a page). The lookups and listings fill them;
// the CDU owns them and pages through them.
#pragma once

#include <string>
#include <vector>

namespace volmira {

inline constexpr int kSelectionPerPage = 6;  // entries a page of the selection list
inline constexpr int kFilesPerPage = 5;      // names a page of the file list
inline constexpr int kWaypointsPerPage = 5;  // waypoints a page of the waypoint setup page

struct PagedList {
    std::vector<std::string> items;
    int page = 1;  // 1-based
    int pageCount = 1;
};

// Sorts without regard to ASCII letter case (a stable sort: entries that differ only in case
// keep the order in which they were found).
void SortNoCase(std::vector<std::string>& items);

// Sorts the items and shows the first page: page 1 of (n - 1) div perPage + 1 (1 for no items).
void SortAndPage(PagedList& list, int perPage);

// The paging of the waypoint setup page after the route changed: page 1 of wptCount div 5 + 1.
void ShowFirstWaypointPage(PagedList& waypointPages, int wptCount);
// The same page count, keeping the page where it is unless it now lies beyond the last one.
void SetWaypointPageCount(PagedList& waypointPages, int wptCount);

}  // namespace volmira
