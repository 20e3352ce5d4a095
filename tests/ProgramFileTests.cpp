// The built program file: its manifest, resources, version record and checksum, and how
// it starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommonMethods.h"
#include "app/Integrity.h"
#include "app/Main.h"
#include "app/res/ResourceIds.h"
#include "common/TextConvert.h"
#include "common/UniqueHandle.h"
#include "tests/TestSupport.h"

namespace {

// Loads the program file only as data and as image resources, so none of its code runs while its
// resources are read with FindResourceW.
TModule OpenProgramResources() {
  return TModule(
      ::LoadLibraryExW(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Returns a resource's bytes as a string, or empty when the resource is missing or cannot be
// loaded or locked; each call runs only when the one before it succeeded, so SizeofResource is
// reached only with a found resource.
std::string Resource(HMODULE AModule, LPCWSTR AName, LPCWSTR AType) {
  HRSRC info = ::FindResourceW(AModule, AName, AType);
  HGLOBAL data = info != nullptr ? ::LoadResource(AModule, info) : nullptr;
  const void* bytes = data != nullptr ? ::LockResource(data) : nullptr;
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), ::SizeofResource(AModule, info));
}

// The names of the DLLs the program file imports at load time, read from its import table.
std::vector<std::string> ImportedDlls(const std::string& AImage) {
  std::vector<std::string> names;
  // Tells whether ALength bytes starting at AOffset lie inside the image; the length is compared
  // with size minus offset, not added to the offset, so large values cannot wrap around. Every
  // read below goes through this check.
  auto at = [&AImage](std::size_t AOffset, std::size_t ALength) {
    return AOffset <= AImage.size() && ALength <= AImage.size() - AOffset;
  };
  IMAGE_DOS_HEADER dos;
  if (!at(0, sizeof(dos))) return names;
  // The headers are copied out with memcpy, so no structure is read through a pointer into the
  // string's bytes.
  std::memcpy(&dos, AImage.data(), sizeof(dos));
  IMAGE_NT_HEADERS nt;
  const auto ntOffset = static_cast<std::size_t>(dos.e_lfanew);
  if (!at(ntOffset, sizeof(nt))) return names;
  std::memcpy(&nt, AImage.data() + ntOffset, sizeof(nt));
  // The section headers follow the optional header, whose size the file header records, so their
  // start comes from SizeOfOptionalHeader rather than from a fixed size.
  const std::size_t sections = ntOffset + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
  // Maps a relative virtual address to a file offset through the section that holds it: with
  // VirtualAddress 0x2000 and PointerToRawData 0x400, RVA 0x2010 maps to 0x410. An address in no
  // section gives the image size, which every later bounds check rejects.
  auto fileOffset = [&](DWORD ARva) -> std::size_t {
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER section;
      if (!at(sections + i * sizeof(section), sizeof(section))) break;
      std::memcpy(&section, AImage.data() + sections + i * sizeof(section), sizeof(section));
      if (ARva >= section.VirtualAddress && ARva < section.VirtualAddress + section.SizeOfRawData)
        return ARva - section.VirtualAddress + section.PointerToRawData;
    }
    return AImage.size();
  };
  std::size_t offset = fileOffset(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
  // The descriptors form an array ended by one whose Name is zero; the walk also stops at the
  // image end or at a name outside the image.
  for (IMAGE_IMPORT_DESCRIPTOR entry; at(offset, sizeof(entry)); offset += sizeof(entry)) {
    std::memcpy(&entry, AImage.data() + offset, sizeof(entry));
    if (entry.Name == 0) break;
    const std::size_t name = fileOffset(entry.Name);
    if (name >= AImage.size()) break;
    // c_str keeps a NUL after the last byte, so reading the name stops at the image end at the
    // latest.
    std::string text(AImage.c_str() + name);
    // Names are lowered so the comparisons below ignore case: "KERNEL32.dll" becomes
    // "kernel32.dll".
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(text);
  }
  return names;
}

TEST(ProgramFile, ImportsOnlyLibrariesWindowsTakesFromItsOwnDirectory) {
  // Libraries that are not always taken from the system directory are bound at run time
  // from there instead, so none of them may appear in the import table.
  const std::vector<std::string> imports = ImportedDlls(ReadFileBytes(ProgramFile()));
  // An empty list would mean the import table could not be read, and the loop below would then
  // pass without checking anything.
  ASSERT_FALSE(imports.empty());
  const std::vector<std::string> allowed = {"advapi32.dll", "gdi32.dll",  "kernel32.dll", "msvcrt.dll",
                                            "shell32.dll",  "user32.dll", "ws2_32.dll",   "ole32.dll",
                                            "comdlg32.dll", "shlwapi.dll"};
  for (const std::string& name : imports)
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << name;
  // Both are already outside the allowed list; they are also checked by name.
  EXPECT_EQ(std::find(imports.begin(), imports.end(), "version.dll"), imports.end());
  EXPECT_EQ(std::find(imports.begin(), imports.end(), "iphlpapi.dll"), imports.end());
}

TEST(ProgramFile, TheManifestDeclaresDpiCommonControlsRightsAndSystems) {
  const TModule program = OpenProgramResources();
  ASSERT_TRUE(program);
  // Resource 1 of type RT_MANIFEST is the manifest Windows reads when it creates the program's
  // process.
  const std::string manifest =
      Resource(program.Get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
  const char* required[] = {
      // per-monitor DPI awareness, in the forms old and new systems read
      "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>",
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>",
      // common controls version 6
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "publicKeyToken=\"6595b64144ccf1df\"",
      // the invoking user's rights
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
      // Windows Vista, 7, 8, 8.1 and 10
      "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
      "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",
      "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
      "<assemblyIdentity type=\"win32\" name=\"Kavrel.Kavrel\" version=\"" KAVREL_VERSION ".0\"",
  };
  // Each line break, with the spaces and line feeds right after it, becomes one space, so name="x"
  // on one line and version="y" indented on the next read as name="x" version="y".
  std::string flat;  // attributes may be wrapped onto several lines
  for (std::size_t i = 0; i < manifest.size(); ++i) {
    if (manifest[i] == '\r' || manifest[i] == '\n') {
      while (i + 1 < manifest.size() && (manifest[i + 1] == ' ' || manifest[i + 1] == '\n')) ++i;
      flat += ' ';
    } else {
      flat += manifest[i];
    }
  }
  // Each fragment is a plain substring search in the flattened text, so attribute order inside a
  // fragment matters.
  for (const char* entry : required) EXPECT_NE(flat.find(entry), std::string::npos) << entry;
}

#pragma pack(push, 2)
// One entry of the icon group directory; packing to 2 bytes makes it 14 bytes, as stored in the
// resource, instead of a size padded to 16.
struct TIconGroupEntry {
  BYTE Width, Height, Colours, Reserved;
  WORD Planes, BitCount;
  DWORD Bytes;
  WORD Id;
};
#pragma pack(pop)

TEST(ProgramFile, TheIconComesInSeveralSizes) {
  const TModule program = OpenProgramResources();
  ASSERT_TRUE(program);
  const std::string group = Resource(program.Get(), MAKEINTRESOURCEW(IDI_KAVREL), RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  // The group starts with a 6-byte header whose WORD at offset 4 holds the entry count; five
  // entries make 6 + 5 × 14 = 76 bytes.
  const auto count = *reinterpret_cast<const WORD*>(group.data() + 4);
  ASSERT_EQ(group.size(), 6u + count * sizeof(TIconGroupEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    TIconGroupEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof(TIconGroupEntry), sizeof(entry));
    EXPECT_EQ(entry.Width, entry.Height);
    EXPECT_EQ(entry.BitCount, 32);
    // Each entry must name an RT_ICON resource that exists and is not empty.
    EXPECT_FALSE(Resource(program.Get(), MAKEINTRESOURCEW(entry.Id), RT_ICON).empty());
    sizes.push_back(entry.Width);
  }
  // The sizes must appear exactly in this order in the directory.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64}));
}

TEST(ProgramFile, ThePictureIs64By64With24BitsPerPixel) {
  const TModule program = OpenProgramResources();
  ASSERT_TRUE(program);
  const std::string bitmap = Resource(program.Get(), MAKEINTRESOURCEW(IDB_IMGICON), RT_BITMAP);
  ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, bitmap.data(), sizeof(header));
  EXPECT_EQ(header.biWidth, 64);
  EXPECT_EQ(header.biHeight, 64);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
  // A bitmap resource starts with the info header and has no file header; rows of 64 × 3 = 192
  // bytes need no padding to a multiple of 4, and 24-bit BI_RGB has no colour table, so the data
  // is 40 + 12288 = 12328 bytes.
  EXPECT_EQ(bitmap.size(), sizeof(BITMAPINFOHEADER) + 64u * 64u * 3u);
}

TEST(ProgramFile, TheVersionRecordCarriesTheProjectVersionAndDescriptions) {
  EXPECT_EQ(WideToUtf8(GetFileVersionString(ProgramFile())) + ".0", std::string(KAVREL_VERSION) + ".0");
  DWORD ignored = 0;
  // A size of 0 on failure leaves the vector empty, which the next check catches.
  std::vector<BYTE> data(::GetFileVersionInfoSizeW(ProgramFile().c_str(), &ignored));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(ProgramFile().c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
  auto text = [&data](const wchar_t* AName) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + AName;
    // A missing value reads as empty text, so the checks below report a mismatch instead of
    // reading through a null pointer.
    if (!::VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || value == nullptr)
      return std::string();
    return WideToUtf8(value);
  };
  EXPECT_EQ(text(L"ProductName"), "Kavrel");
  EXPECT_EQ(text(L"FileDescription"), "Kavrel network address viewer");
  // FileVersion has a fourth ".0" part, while ProductVersion is KAVREL_VERSION as it stands.
  EXPECT_EQ(text(L"FileVersion"), std::string(KAVREL_VERSION) + ".0");
  EXPECT_EQ(text(L"ProductVersion"), KAVREL_VERSION);
  EXPECT_EQ(text(L"OriginalFilename"), "Kavrel.exe");
}

TEST(Checksum, IsTheStandardSha256) {
  // Two fixed digests, of "abc" and of empty input, tie Sha256Hex to the standard algorithm.
  EXPECT_EQ(Sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Checksum, TheBuiltProgramPassesAndACopyWithOneByteChangedFails) {
  const std::string original = ReadFileBytes(ProgramFile());
  ASSERT_GT(original.size(), 4096u);
  // The stamped file ends in a trailer of kChecksumTrailerSize bytes that starts with the 14
  // characters of kChecksumTag.
  ASSERT_EQ(original.compare(original.size() - kChecksumTrailerSize, 14, kChecksumTag), 0) << "not stamped";
  EXPECT_EQ(CheckFileIntegrity(ProgramFile()), inIntact);

  TTempFolder folder;
  const std::wstring copy = folder / L"Kavrel.exe";
  WriteFileBytes(copy, original);
  // A byte-for-byte copy elsewhere must still pass, so the check depends only on the file's bytes.
  EXPECT_EQ(CheckFileIntegrity(copy), inIntact);  // the place does not matter, the contents do

  // Everything before the trailer; the offsets below reach into both the body and the trailer.
  const std::size_t body = original.size() - kChecksumTrailerSize;
  const struct {
    const char* Where;
    std::size_t Offset;
  } places[] = {
      {"first byte", 0},
      {"DOS stub text", original.find("DOS mode")},
      {"middle", body / 2},
      {"last byte before the checksum", body - 1},
      {"a digit of the checksum", body + 20},
      {"the checksum's tag", body + 2},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.Where);
    ASSERT_LT(place.Offset, original.size());
    // XOR with 0x01 changes the lowest bit; XOR with 0x20 changes the case of an ASCII letter, so
    // a change of case alone must also count as damage.
    for (const char change : {'\x01', '\x20'}) {
      // Each change starts again from the original, so exactly one byte differs in each copy.
      std::string damaged = original;
      damaged[place.Offset] = static_cast<char>(damaged[place.Offset] ^ change);
      WriteFileBytes(copy, damaged);
      EXPECT_EQ(CheckFileIntegrity(copy), inDamaged) << "changed by " << int(change);
    }
  }

  const struct {
    const char* What;
    std::string Content;
  } wrecks[] = {
      {"checksum cut off", original.substr(0, body)},
      {"last byte cut off", original.substr(0, original.size() - 1)},
      {"a byte added", original + "x"},
      {"an empty file", ""},
  };
  for (const auto& wreck : wrecks) {
    WriteFileBytes(copy, wreck.Content);
    EXPECT_EQ(CheckFileIntegrity(copy), inDamaged) << wreck.What;
  }
  // A file that cannot be read is unknown, not damaged.
  EXPECT_EQ(CheckFileIntegrity(folder / L"missing.exe"), inUnknown);
}

// The program itself, run from a copy in a scratch folder.
class ProgramRun : public ::testing::Test {
protected:
  std::wstring CopyProgram(bool ADamaged) {
    std::string bytes = ReadFileBytes(ProgramFile());
    if (ADamaged) {
      // Changes one byte in the copy; without a stub the copy stays intact and the test fails.
      const std::size_t at = bytes.find("DOS mode");  // a harmless byte: only DOS would ever show it
      if (at == std::string::npos) ADD_FAILURE() << "no DOS stub";
      else bytes[at] = 'd';
    }
    const std::wstring copy = Folder / L"Kavrel.exe";
    WriteFileBytes(copy, bytes);
    return copy;
  }

  // Checks the main window of a started program, then closes it; the exit code is 0.
  static void ExpectMainWindowAndClose(TChildProcess& AProgram, HWND AMain) {
    EXPECT_EQ(WindowText(AMain), L"Kavrel");
    // The window shows its own taskbar button and has no owner.
    EXPECT_TRUE(::GetWindowLongPtrW(AMain, GWL_EXSTYLE) & WS_EX_APPWINDOW);  // the window has the taskbar button
    EXPECT_EQ(::GetWindow(AMain, GW_OWNER), nullptr);
    HWND scan = ::FindWindowExW(AMain, nullptr, L"Button", L"Scan");
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(scan, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);  // the Glow look
    ::PostMessageW(AMain, WM_CLOSE, 0, 0);
    // The WM_CLOSE posted above must end the program with exit code 0.
    EXPECT_EQ(AProgram.WaitForExit(), std::optional<DWORD>(0));
  }

  TTempFolder Folder;
};

TEST_F(ProgramRun, AnIntactProgramStartsWithoutAWord) {
  TChildProcess program(CopyProgram(false), L"");
  ASSERT_TRUE(program.Started());
  HWND main = program.WaitForWindow(TfrmMain::kClassName, L"Kavrel");
  ASSERT_NE(main, nullptr);
  // The class #32770 is the standard dialog class, so no message box may be open.
  EXPECT_TRUE(program.Windows(L"#32770").empty()) << "a message came up";
  ExpectMainWindowAndClose(program, main);
  // A clean start leaves no exception report beside the copy.
  EXPECT_FALSE(FileExists(Folder / L"exceptionreport.txt"));
}

TEST_F(ProgramRun, ADamagedProgramFileIsReportedOnceAndTheProgramGoesOn) {
  const std::wstring copy = CopyProgram(true);
  TChildProcess program(copy, L"");
  ASSERT_TRUE(program.Started());
  HWND box = program.WaitForWindow(L"#32770", L"The program file is damaged");
  ASSERT_NE(box, nullptr) << "no word about the damage";
  EXPECT_EQ(WindowText(box), L"Kavrel");
  // The box's texts must name the damaged copy by its full path.
  EXPECT_NE(AllTexts(box).find(copy), std::wstring::npos);
  // While the box is up, the main window does not yet exist.
  EXPECT_TRUE(program.Windows(TfrmMain::kClassName).empty());  // the check comes before the window
  PressDialogButton(box, IDOK);

  HWND main = program.WaitForWindow(TfrmMain::kClassName, L"Kavrel");
  ASSERT_NE(main, nullptr);
  // After OK, no second box may follow.
  EXPECT_TRUE(program.Windows(L"#32770").empty()) << "told twice";
  ExpectMainWindowAndClose(program, main);
}

}  // namespace
