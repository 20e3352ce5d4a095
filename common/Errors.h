#pragma once
// The program's error classes. Failures travel as exceptions; every one that escapes
// a command carries a class name and a message the user can read.
#include <exception>
#include <string>

class EKavrelError : public std::exception {
public:
  explicit EKavrelError(std::wstring AMessage);
  const std::wstring& Message() const noexcept { return FMessage; }
  // The name shown in error reports.
  virtual const wchar_t* ClassName() const noexcept { return L"EKavrelError"; }
  const char* what() const noexcept override { return FNarrow.c_str(); }

private:
  std::wstring FMessage;
  std::string FNarrow;
};

// Raised by the registry reader when a value is not of the type asked for.
class ERegistryException : public EKavrelError {
public:
  using EKavrelError::EKavrelError;
  const wchar_t* ClassName() const noexcept override { return L"ERegistryException"; }
};
