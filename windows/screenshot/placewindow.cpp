// Moves a visible top-level window, found by its exact title, so that its outer top left corner
// stands at the given point; the window keeps its size and its place in the stacking order.
//   placewindow.exe TITLE X Y
// Exits 1 while no such window exists, so that a script can wait for a program to show it.
#include <windows.h>

#include <cwchar>
#include <cstdlib>

namespace {

struct Search
{
    const wchar_t *title;
    HWND found;
};

BOOL CALLBACK visit(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<Search *>(parameter);
    wchar_t text[256];
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 256) >= 0
        && std::wcscmp(text, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4)
        return 2;
    Search search{argv[1], nullptr};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return 1;
    const int x = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    const int y = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
    return SetWindowPos(search.found, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 3;
}
