// The data object, its format enumerator and the global blocks as a receiver of a drop sees them.
#include "browser/dragdrop/DragPayload.h"
#include "browser/dragdrop/GlobalText.h"
#include "browser/dragdrop/TDataObject.h"
#include "browser/dragdrop/TEnumFormatEtc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ovra {
namespace {

// Wraps `text` in a global block via StringToGlobal and hands it to a new TDataObject together
// with DragPayloadFormat. The tests show the block holds the text followed by one NUL.
ComPtr<TDataObject> TextObject(std::string_view text) {
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = StringToGlobal(text);
    return MakeCom<TDataObject>(DragPayloadFormat(), medium, 1);
}

// Copies the whole size of the locked block, so a trailing NUL shows up as a byte, and unlocks the
// block before returning.
std::string BlockBytes(HGLOBAL block) {
    std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

TEST(DragObjects, FormatEnumeratorYieldsExactlyTheOneTextFormat) {
    const auto data = TextObject("x");
    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);

    FORMATETC got[3];
    uint32_t fetched = 99;
    // Asking for 3 formats when only one exists gives S_FALSE with fetched set to 1; the starting
    // value of 99 shows that fetched is written.
    EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(got[0].tymed, TYMED_HGLOBAL);
    EXPECT_EQ(got[0].dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(got[0].lindex, -1);

    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    // After Skip(1) the position is past the only format, so Next fetches 0 and returns S_FALSE,
    // and a further Skip also fails.
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u) << "nothing after the one position";
    EXPECT_EQ(formats->Skip(1), S_FALSE);

    // A clone keeps its original's position; a reset one starts again.
    formats->Reset();
    ComPtr<IEnumFORMATETC> clone;
    // The clone is taken right after Reset, so its Next succeeds, and the original can still
    // Skip(1) afterwards; the two positions are separate.
    ASSERT_EQ(formats->Clone(clone.Put()), S_OK);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK) << "the clone moves on its own";
    EXPECT_EQ(formats->Clone(nullptr), E_INVALIDARG);

    // Starts as a non-null dummy so the test can see that EnumFormatEtc clears the out pointer
    // even when it returns E_NOTIMPL.
    IEnumFORMATETC* none = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
    EXPECT_EQ(none, nullptr);
    // A count of 0 or a null output pointer is refused with E_INVALIDARG.
    EXPECT_EQ(CreateFormatEnumerator(0, DragPayloadFormat(), formats.Put()), E_INVALIDARG);
    EXPECT_EQ(CreateFormatEnumerator(1, DragPayloadFormat(), nullptr), E_INVALIDARG);
}

TEST(DragObjects, OnlyTheOfferedFormatIsGiven) {
    const auto data = TextObject("abc");
    const FORMATETC offered = DragPayloadFormat();
    struct Case {
        const char* what;
        FORMATETC format;
        HRESULT expected;
    };
    // Matching ignores the device pointer and lindex, but it requires CF_TEXT, the content aspect
    // and exactly TYMED_HGLOBAL. Even a tymed mask that includes HGLOBAL is refused.
    const Case cases[] = {
        {"the offered format", offered, S_OK},
        {"another index and device",
         {CF_TEXT, reinterpret_cast<DVTARGETDEVICE*>(8), DVASPECT_CONTENT, 3, TYMED_HGLOBAL},
         S_OK},
        {"a global block or a stream",
         {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM},
         DV_E_FORMATETC},
        {"a stream", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_FORMATETC},
        {"a file", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE}, DV_E_FORMATETC},
        {"another format", {13, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {"another aspect", {CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(data->QueryGetData(&c.format), c.expected);
        STGMEDIUM medium;
        EXPECT_EQ(data->GetData(&c.format, &medium), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
            EXPECT_EQ(medium.pUnkForRelease, nullptr);
            // Each copy holds the text plus its NUL, which is 4 bytes for abc.
            EXPECT_EQ(BlockBytes(medium.hGlobal), std::string("abc\0", 4));
        }
        ReleaseStgMedium(medium);
    }

    STGMEDIUM medium;
    EXPECT_EQ(data->GetDataHere(&offered, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->SetData(&offered, &medium, false), E_NOTIMPL);
    FORMATETC canonical = offered;
    // ptd is set to a dummy so the test can see GetCanonicalFormatEtc clear it, even though the
    // call returns E_NOTIMPL.
    canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(8);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&offered, &canonical), E_NOTIMPL);
    EXPECT_EQ(canonical.ptd, nullptr);
    uint32_t connection = 0;
    EXPECT_EQ(data->DAdvise(&offered, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
    IEnumSTATDATA* advises = reinterpret_cast<IEnumSTATDATA*>(1);
    EXPECT_EQ(data->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(advises, nullptr);

    ComPtr<IDropSource> notASource;
    // The data object answers for IDataObject but not for IDropSource.
    EXPECT_EQ(data.As(notASource), E_NOINTERFACE);
    ComPtr<IDataObject> asData;
    EXPECT_EQ(data.As(asData), S_OK);
}

// Each GetData hands out a separate block, so one receiver freeing its copy leaves the other's
// bytes intact, and non-ASCII bytes pass through unchanged.
TEST(DragObjects, EachReceiverOwnsItsCopy) {
    const auto data = TextObject("\xE9\x80"); // "é€" in Windows-1252
    const FORMATETC format = DragPayloadFormat();
    STGMEDIUM first, second;
    ASSERT_EQ(data->GetData(&format, &first), S_OK);
    ASSERT_EQ(data->GetData(&format, &second), S_OK);
    EXPECT_NE(first.hGlobal, second.hGlobal);
    ReleaseStgMedium(first);
    EXPECT_EQ(BlockBytes(second.hGlobal), std::string("\xE9\x80\0", 3));
    ReleaseStgMedium(second);

    // With global allocation forced to fail, GetData reports E_OUTOFMEMORY and leaves hGlobal
    // null. The flag is turned back off so later code allocates normally.
    SetGlobalAllocFailing(true);
    STGMEDIUM failed;
    EXPECT_EQ(data->GetData(&format, &failed), E_OUTOFMEMORY);
    EXPECT_EQ(failed.hGlobal, nullptr);
    SetGlobalAllocFailing(false);
}

// An empty string still gets a 1-byte block, and DupGlobalMem copies that same size.
TEST(DragObjects, EmptyTextIsABlockHoldingOnlyTheNul) {
    const HGLOBAL block = StringToGlobal("");
    EXPECT_EQ(BlockBytes(block), std::string(1, '\0'));
    const HGLOBAL copy = DupGlobalMem(block);
    EXPECT_EQ(BlockBytes(copy), std::string(1, '\0'));
    GlobalFree(block);
    GlobalFree(copy);
}

} // namespace
} // namespace ovra
