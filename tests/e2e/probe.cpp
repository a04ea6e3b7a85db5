// probe.exe: what the window system says about the running programs, for the end-to-end test.
//
//   probe.exe children          the child windows of the simulator's main window (class FS98MAIN
//                               or FS6MAIN), in their order from the top, with their grandchildren:
//                               "child NAME CLASS visible X Y W H" (X, Y in the simulator's
//                               client area), "  grandchild NAME CLASS visible X Y W H" (in the
//                               child's client area)
//   probe.exe point NAME [X Y]  the screen point of (X, Y) in the client area of the visible
//                               window whose text is NAME (default: its centre): "X Y";
//                               PARENT/NAME: the one inside the window whose text is PARENT.
//                               Status 3 when another top-level window covers it there.
//   probe.exe top               the visible top-level windows: "top CLASS PID X Y W H CAPTION",
//                               each followed by its children: "  item CLASS X Y W H TEXT"
//   probe.exe checked NAME      "1" when the button whose text is NAME is checked, else "0"
//   probe.exe layout CLASS      the controls of the visible top-level window of that class that
//                               cover one another: "overlap TEXT1 | TEXT2" for two whose
//                               rectangles meet, "cut TEXT" for a text control whose text,
//                               laid out in its width and font, needs more room than it has
// Exit status 0, or 1 when the window asked for does not exist.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string TextOf(HWND w) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::string ClassOf(HWND w) {
    char name[256] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

// The window's rectangle in the client coordinates of `relative` (the screen when nullptr).
RECT RectIn(HWND w, HWND relative) {
    RECT r{};
    GetWindowRect(w, &r);
    if (relative) MapWindowPoints(HWND_DESKTOP, relative, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void PrintWindow(const char* kind, HWND w, HWND relative) {
    const RECT r = RectIn(w, relative);
    std::printf("%s %s %s %d %ld %ld %ld %ld\n", kind, TextOf(w).c_str(), ClassOf(w).c_str(),
                IsWindowVisible(w) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

HWND Simulator() {
    HWND w = FindWindowExA(nullptr, nullptr, "FS98MAIN", nullptr);
    if (!w) w = FindWindowExA(nullptr, nullptr, "FS6MAIN", nullptr);
    return w;
}

struct Search {
    std::string text;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    if (IsWindowVisible(w) && TextOf(w) == s->text) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindTop(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    if (!IsWindowVisible(w)) return TRUE;
    if (TextOf(w) == s->text) {
        s->found = w;
        return FALSE;
    }
    EnumChildWindows(w, FindChild, p);
    return s->found ? FALSE : TRUE;
}

HWND FindByText(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        HWND parent = FindByText(text.substr(0, slash));
        if (!parent) return nullptr;
        Search s{text.substr(slash + 1)};
        EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    Search s{text};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The first visible top-level window from the top that holds the point; windows that the mouse
// passes through (layered and transparent) are left out.
HWND TopLevelAt(POINT p) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
        if ((ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            continue;
        RECT r{};
        GetWindowRect(w, &r);
        if (PtInRect(&r, p)) return w;
    }
    return nullptr;
}

int Children() {
    HWND sim = Simulator();
    if (!sim) return 1;
    for (HWND c = GetWindow(sim, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        PrintWindow("child", c, sim);
        for (HWND g = GetWindow(c, GW_CHILD); g; g = GetWindow(g, GW_HWNDNEXT))
            PrintWindow("  grandchild", g, c);
    }
    return 0;
}

int Point(const std::string& name, int argc, char** argv) {
    HWND w = FindByText(name);
    if (!w) return 1;
    RECT client{};
    GetClientRect(w, &client);
    POINT p{client.right / 2, client.bottom / 2};
    if (argc >= 2) {
        p.x = std::atoi(argv[0]);
        p.y = std::atoi(argv[1]);
    }
    ClientToScreen(w, &p);
    std::printf("%ld %ld\n", p.x, p.y);
    // The top-level window that the mouse reaches there: that of the window asked for, or
    // another one above it.
    HWND hit = TopLevelAt(p);
    if (hit != GetAncestor(w, GA_ROOT)) {
        std::fprintf(stderr, "probe: %s is covered there by %s \"%s\"\n", name.c_str(),
                     ClassOf(hit).c_str(), TextOf(hit).c_str());
        return 3;
    }
    return 0;
}

BOOL CALLBACK PrintItem(HWND w, LPARAM) {
    const RECT r = RectIn(w, nullptr);
    std::printf("  item %s %ld %ld %ld %ld %s\n", ClassOf(w).c_str(), r.left, r.top,
                r.right - r.left, r.bottom - r.top, TextOf(w).c_str());
    return TRUE;
}

BOOL CALLBACK PrintTop(HWND w, LPARAM) {
    if (!IsWindowVisible(w)) return TRUE;
    const RECT r = RectIn(w, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::printf("top %s %lu %ld %ld %ld %ld %s\n", ClassOf(w).c_str(), pid, r.left, r.top,
                r.right - r.left, r.bottom - r.top, TextOf(w).c_str());
    EnumChildWindows(w, PrintItem, 0);
    return TRUE;
}

int Checked(const std::string& name) {
    HWND w = FindByText(name);
    if (!w) return 1;
    std::printf("%d\n", SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return 0;
}

// The size that a text control's text takes in its own font, broken into lines of its width.
SIZE TextNeeds(HWND w) {
    RECT room{};
    GetClientRect(w, &room);
    HDC dc = GetDC(w);
    // The control's font; under Wine a control of another process answers none, and then it
    // is the dialog font that the program gives all its controls.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(w, WM_GETFONT, 0, 0));
    LOGFONTA described{};
    if (!font || !GetObjectA(font, sizeof described, &described))
        font = GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ old = SelectObject(dc, font);
    const std::string text = TextOf(w);
    RECT need{0, 0, room.right, 0};
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return SIZE{need.right, need.bottom};
}

BOOL CALLBACK CollectItem(HWND w, LPARAM p) {
    if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

int Layout(const std::string& cls) {
    HWND top = FindWindowExA(nullptr, nullptr, cls.c_str(), nullptr);
    if (!top || !IsWindowVisible(top)) return 1;
    std::vector<HWND> items;
    EnumChildWindows(top, CollectItem, reinterpret_cast<LPARAM>(&items));
    for (size_t i = 0; i < items.size(); ++i) {
        const RECT a = RectIn(items[i], top);
        if (ClassOf(items[i]) == "Static") {
            const SIZE need = TextNeeds(items[i]);
            if (need.cx > a.right - a.left || need.cy > a.bottom - a.top)
                std::printf("cut %s (needs %ldx%ld, has %ldx%ld)\n", TextOf(items[i]).c_str(),
                            need.cx, need.cy, a.right - a.left, a.bottom - a.top);
        }
        for (size_t j = i + 1; j < items.size(); ++j) {
            const RECT b = RectIn(items[j], top);
            RECT both{};
            if (IntersectRect(&both, &a, &b))
                std::printf("overlap %s | %s\n", TextOf(items[i]).c_str(),
                            TextOf(items[j]).c_str());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    int status = 2;
    if (command == "children")
        status = Children();
    else if (command == "point" && argc >= 3)
        status = Point(argv[2], argc - 3, argv + 3);
    else if (command == "top")
        status = (EnumWindows(PrintTop, 0), 0);
    else if (command == "checked" && argc >= 3)
        status = Checked(argv[2]);
    else if (command == "layout" && argc >= 3)
        status = Layout(argv[2]);
    else
        std::fprintf(
            stderr,
            "usage: probe.exe children | point NAME [X Y] | top | checked NAME | layout CLASS\n");
    std::fflush(stdout);
    return status;
}
