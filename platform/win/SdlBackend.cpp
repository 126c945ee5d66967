// The real screen: one borderless SDL window per monitor, each showing its part of the
// composed screen image; SDL mouse, touch (as mouse), key and text events become input.
#include <SDL.h>

#include <map>

#include "platform/win/WindowSystemImpl.h"

namespace win {
namespace detail {
namespace {

// Maps physical key positions to virtual-key codes. 0 means unmapped, and Poll drops such keys. In
// SDL the digits run 1..9 and then 0, and the keypad runs 1..9 and then 0. That is why both zeros
// are handled apart: keypad 3 gives VK_NUMPAD0+1+2 = 0x63.
UINT VirtualKey(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    // Keys named by their place: the codes a Spanish (Spain) keyboard gives on Windows,
    // so that keys programmed there ("k" + code in the data) still match.
    case SDL_SCANCODE_GRAVE: return VK_OEM_5;         // º ª
    case SDL_SCANCODE_MINUS: return VK_OEM_4;         // ' ?
    case SDL_SCANCODE_EQUALS: return VK_OEM_6;        // ¡ ¿
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_1;   // ` ^
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_PLUS;  // + *
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_3;     // ñ
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;    // ´ ¨
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: return VK_OEM_2;  // ç
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_MINUS;     // - _
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;  // < >
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    default: return 0;
  }
}

class SdlBackend : public Backend {
 public:
  // Opens one window at each display's bounds. A display whose bounds, window, renderer or texture
  // fail is skipped. The call fails only when no display opens. The renderer is tried with default
  // flags first, then as software.
  bool Open(std::string* error) {
    // The screen is one image uploaded per frame: the software renderer does that well
    // and keeps graphics drivers out of the process.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A touch is a press of the left button where the finger is, as the touch screens of
    // the till have always worked.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
      SDL_Rect b;
      if (SDL_GetDisplayBounds(i, &b) != 0) continue;
      Screen s;
      s.rect = RECT{b.x, b.y, b.x + b.w, b.y + b.h};
      s.window = SDL_CreateWindow("Tillora", b.x, b.y, b.w, b.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
      if (!s.window) continue;
      s.renderer = SDL_CreateRenderer(s.window, -1, 0);
      if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
      if (s.renderer)
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, b.w, b.h);
      if (!s.renderer || !s.texture) {
        Close(s);
        continue;
      }
      // Maps the SDL window ID to the index the screen is about to take in m_screens. ToScreen
      // uses it.
      m_by_id[SDL_GetWindowID(s.window)] = m_screens.size();
      m_screens.push_back(s);
    }
    if (m_screens.empty()) {
      if (error) *error = std::string("no screen could be opened: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    // Without this, SDL_TEXTINPUT events would not arrive.
    SDL_StartTextInput();
    return true;
  }

  ~SdlBackend() override {
    for (auto& s : m_screens) Close(s);
    for (auto& [c, cur] : m_cursors) SDL_FreeCursor(cur);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<RECT> Monitors() override {
    std::vector<RECT> r;
    for (auto& s : m_screens) r.push_back(s.rect);
    return r;
  }

  // Each texture reads its monitor's part of the composed image. The pitch is the whole image
  // stride, so each row skips the other monitors' pixels. A monitor at left 1920, with bounds.left
  // 0, starts 1920*4 bytes into each row.
  void Present(cairo_surface_t* screen, const RECT& bounds) override {
    const unsigned char* data = cairo_image_surface_get_data(screen);
    int stride = cairo_image_surface_get_stride(screen);
    for (auto& s : m_screens) {
      const unsigned char* origin = data + (s.rect.top - bounds.top) * stride + (s.rect.left - bounds.left) * 4;
      SDL_UpdateTexture(s.texture, nullptr, origin, stride);
      SDL_RenderClear(s.renderer);
      SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
      SDL_RenderPresent(s.renderer);
    }
  }

  void Poll() override {
    SDL_Event e;
    // Drains every pending event on each call.
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          input::MouseMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y), e.motion.timestamp);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          // Left is 0, right is 1, any other button is 2.
          int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
          input::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.windowID, e.button.x, e.button.y),
                             e.button.timestamp);
          break;
        }
        case SDL_MOUSEWHEEL:
          // Each SDL wheel step becomes 120, at the last known cursor position.
          input::MouseWheel(e.wheel.y * 120, GetCursorPos(), e.wheel.timestamp);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (UINT vk = VirtualKey(e.key.keysym.scancode))
            input::Key(vk, e.type == SDL_KEYDOWN, e.key.timestamp);
          break;
        case SDL_TEXTINPUT:
          input::Text(e.text.text, e.text.timestamp);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) MarkScreenDirty();
          break;
        case SDL_QUIT:
          // Closing is asked of the active window, which may refuse. Nothing happens when no
          // window is active.
          if (HWND a = GetActiveWindow()) PostMessage(a, WM_CLOSE, 0, 0);
          break;
        default:
          break;
      }
    }
  }

  // System cursors are created on first use and cached per Cursor. A null result from SDL is
  // cached as well, and the displayed cursor is then left unchanged. Every Cursor value has an
  // entry in kMap.
  void SetCursor(Cursor c) override {
    static const std::map<Cursor, SDL_SystemCursor> kMap = {
        {Cursor::Arrow, SDL_SYSTEM_CURSOR_ARROW},     {Cursor::Wait, SDL_SYSTEM_CURSOR_WAIT},
        {Cursor::IBeam, SDL_SYSTEM_CURSOR_IBEAM},     {Cursor::Hand, SDL_SYSTEM_CURSOR_HAND},
        {Cursor::SizeAll, SDL_SYSTEM_CURSOR_SIZEALL}, {Cursor::SizeNS, SDL_SYSTEM_CURSOR_SIZENS},
        {Cursor::SizeWE, SDL_SYSTEM_CURSOR_SIZEWE},   {Cursor::SizeNWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
        {Cursor::SizeNESW, SDL_SYSTEM_CURSOR_SIZENESW}, {Cursor::No, SDL_SYSTEM_CURSOR_NO}};
    auto it = m_cursors.find(c);
    if (it == m_cursors.end()) it = m_cursors.emplace(c, SDL_CreateSystemCursor(kMap.at(c))).first;
    if (it->second) SDL_SetCursor(it->second);
  }

  bool IsSdl() const override { return true; }

  // Reads back what the first monitor's renderer holds. The flush before the raw write and
  // mark_dirty after it keep cairo consistent with the pixels it did not draw.
  bool ReadBack(const std::string& path) {
    if (m_screens.empty()) return false;
    Screen& s = m_screens.front();
    int w = s.rect.Width(), h = s.rect.Height();
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(img);
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(img),
                                   cairo_image_surface_get_stride(img)) == 0;
    cairo_surface_mark_dirty(img);
    ok = ok && cairo_surface_write_to_png(img, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(img);
    return ok;
  }

 private:
  struct Screen {
    RECT rect;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
  };

  // Destroys in reverse order of creation and resets the record, so a partly opened screen can be
  // closed.
  static void Close(Screen& s) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s = Screen{};
  }

  // Converts window-relative coordinates to screen coordinates by adding the monitor's origin. An
  // unknown window ID passes the coordinates through unchanged.
  POINT ToScreen(std::uint32_t window_id, int x, int y) {
    auto it = m_by_id.find(window_id);
    if (it == m_by_id.end()) return POINT{x, y};
    const RECT& r = m_screens[it->second].rect;
    return POINT{r.left + x, r.top + y};
  }

  std::vector<Screen> m_screens;
  // SDL window ID to index in m_screens.
  std::map<std::uint32_t, std::size_t> m_by_id;
  // Created cursors, freed in the destructor.
  std::map<Cursor, SDL_Cursor*> m_cursors;
};

}  // namespace

// Null, with error filled in, when no display could be opened.
std::unique_ptr<Backend> MakeSdlBackend(std::string* error) {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Open(error)) return nullptr;
  return b;
}

}  // namespace detail

// With SDL, paints, composes and saves what the first monitor shows. Compose runs here even while
// a window is locked. Otherwise the composed image is saved.
bool SaveDisplayedPng(const std::string& path) {
  using namespace detail;
  PaintPending();
  if (auto* sdl = dynamic_cast<SdlBackend*>(Sys().backend.get())) {
    Compose();
    return sdl->ReadBack(path);
  }
  return SaveScreenPng(path);
}

}  // namespace win
