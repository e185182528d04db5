// The host's automation side of messages: the text sink that message classes
// write command lines and description lines to, the builders it hands out, the
// view-type query of messages that name a view type.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/host/NUXMessages.h"

struct INUXCommandBuilder;
struct INUXArrayBuilder;
struct INUXValueBuilder;

// Flags of the text calls.
inline constexpr DWORD kNUXTextNoBlockComments = 0x10000000;  // block form without its Begin/End comments
inline constexpr DWORD kNUXTextCommentLine = 0x20000000;      // the line is a comment

struct INUXTextSink : IUnknown {
  // text: the characters of the caller's string, borrowed for the call.
  virtual HRESULT STDMETHODCALLTYPE WriteLine(const wchar_t* text, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDescriptionLine(const wchar_t* text, DWORD flags) = 0;
  // Each adds a reference (null and a failure when the sink has none).
  virtual HRESULT STDMETHODCALLTYPE CreateCommandBuilder(DWORD reserved, INUXCommandBuilder** builder) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateArrayBuilder(DWORD reserved, INUXArrayBuilder** builder) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateValueBuilder(DWORD reserved, INUXValueBuilder** builder) = 0;
  // What commands are written against; a new string with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetTargetText(DWORD reserved, IWYKString** text) = 0;

 protected:
  ~INUXTextSink() = default;
};
OX_DECLARE_IID(INUXTextSink, "{6C1F5A20-3E0B-4B8E-9C2D-71A4E0B5D311}");

// Argument type codes of AddArgument.
inline constexpr LONG kNUXArgOther = 0;
inline constexpr LONG kNUXArgVariable = 1;
inline constexpr LONG kNUXArgString = 2;
inline constexpr LONG kNUXArgSafeArray = 3;
inline constexpr LONG kNUXArgRect = 4;
inline constexpr LONG kNUXArgBool = 5;

// One command line: Begin, the arguments in order, then GetText.
struct INUXCommandBuilder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Begin(IWYKString* target, IWYKString* command) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddArgument(IWYKString* name, IWYKString* value, LONG type) = 0;
  // A new string with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetText(IWYKString** text) = 0;

 protected:
  ~INUXCommandBuilder() = default;
};
OX_DECLARE_IID(INUXCommandBuilder, "{6C1F5A21-3E0B-4B8E-9C2D-71A4E0B5D311}");

// The declaration of an array variable: Begin with the argument's name, one
// AddElement per element, then the declaration text and the variable's name.
struct INUXArrayBuilder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Begin(IWYKString* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddElement(IWYKString* element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** text) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVariableName(IWYKString** name) = 0;

 protected:
  ~INUXArrayBuilder() = default;
};
OX_DECLARE_IID(INUXArrayBuilder, "{6C1F5A22-3E0B-4B8E-9C2D-71A4E0B5D311}");

// The declaration of a variable holding one value.
struct INUXValueBuilder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Declare(IWYKString* variable, IWYKString* value, LONG type) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** text) = 0;

 protected:
  ~INUXValueBuilder() = default;
};
OX_DECLARE_IID(INUXValueBuilder, "{6C1F5A23-3E0B-4B8E-9C2D-71A4E0B5D311}");

// Offered by a message whose flags have kNUXMsgNamesViewType.
struct IViewTypeMessage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetViewType(DWORD* viewType) = 0;

 protected:
  ~IViewTypeMessage() = default;
};
OX_DECLARE_IID(IViewTypeMessage, "{D24434F0-6C8A-11D3-80B4-005004AD3C53}");
