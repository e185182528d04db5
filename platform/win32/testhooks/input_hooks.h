// The virtual mouse and keyboard, as a person uses them; never called by module
// code. Input goes into the queue as the hardware's would. Outside a modal loop the
// messages are processed at once (as an application's loop would); inside one
// (called from an idle script) the loop reads them.
#pragma once

#include <string>

#include "platform/win32/windef.h"

namespace win32::testhooks {

enum class Button { Left, Right, Middle };  // the physical buttons (SM_SWAPBUTTON swaps the logical ones)

void MoveMouse(int screenX, int screenY);
void MouseDown(Button button = Button::Left);
void MouseUp(Button button = Button::Left);
void Click(int screenX, int screenY, Button button = Button::Left);
void DoubleClick(int screenX, int screenY, Button button = Button::Left);
void Wheel(int delta, bool horizontal = false);
// Client coordinates of a window.
void MoveMouseTo(HWND window, int x, int y);
void ClickAt(HWND window, int x, int y, Button button = Button::Left);
void DoubleClickAt(HWND window, int x, int y, Button button = Button::Left);

// Keys by virtual-key code; VK_SHIFT, VK_CONTROL and VK_MENU are the left keys.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void PressKey(UINT vk);  // down and up
// Types text on a US keyboard (Shift as needed); other characters come as VK_PACKET.
void TypeText(const std::wstring& text);
// Ctrl (or Shift) held around one key.
void PressWithCtrl(UINT vk);
void PressWithShift(UINT vk);

void SetSwapButtons(bool swapped);
// Another application takes the foreground (null), or one of ours comes back.
void SwitchApplication(HWND activate);

void ResetInput();

}  // namespace win32::testhooks
