/*
 * Keeps one constant table that pairs each object name of a menu, menu item or tool button with a
 * Japanese and an English text, and hands it out whole or one entry at a time. Both functions
 * point into that table instead of copying it, so their results stay valid for the whole run.
 */
#include "app/frame/FrameCaptions.h"

#include <cstring>

namespace {

const FrameCaption kCaptions[] = {
    {"mnuFile", {"ファイル(&F)", "&File"}},
    {"mnuFileNewItem", {"新規作成(&N)", "&New"}},
    {"mnuOpenMap", {"地図を開く(&M)", "Open &Map"}},
    {"mnuFileExitItem", {"終了(&X)", "E&xit"}},
    {"mnuOption", {"オプション(&O)", "&Option"}},
    {"mnuPreference", {"設定(&P)", "&Preference"}},
    {"mnuWindow", {"ウィンドウ(&W)", "&Window"}},
    {"WindowCascadeItem", {"重ねて表示(&C)", "Cascade"}},
    {"WindowTileItem", {"水平に並べて表示(&H)", "Tile1"}},
    {"WindowTileItem2", {"垂直に並べて表示(&V)", "Tile2"}},
    {"WindowMinimizeItem", {"すべてを最小化(&M)", "Minimize"}},
    {"WindowArrangeItem", {"アイコンの整列(&A)", "Arrange"}},
    {"mnuHelp", {"ヘルプ(&H)", "&Help"}},
    {"mnuGPSID", {"&GPSモデルID...", "&GPS ID"}},
    {"mnuHelpAboutItem", {"バージョン情報(&A)...", "&About"}},
    {"tbFileNew", {"新規|新規ファイルの作成", "New"}},
    {"tbOpenMap", {"開く|地図を開く", "Open Map"}},
    {"tbOpenZubdata", {"Plorixファイルを開く", "Open Plorix Data"}},
    {"tbSaveAsZubdata", {"保存|現在のファイルを保存", "Save Plorix Data"}},
    {"tbDownload", {"ダウンロード", "Download"}},
    {"tbUpload", {"アップロード", "Upload"}},
    {"tbCascade", {"並べて表示", "Cascade"}},
    {"tbArrangeH", {"水平に並べて表示", "Horizontal"}},
    {"tbArrangeV", {"垂直に並べて表示", "Vertical"}},
};

}  // namespace

std::span<const FrameCaption> FrameCaptions() {
    return kCaptions;
}

// Compares letter for letter, case included, from the top of the table. The name must not be null,
// since strcmp reads it.
const FrameCaption* FindFrameCaption(const char* name) {
    for (const FrameCaption& c : kCaptions)
        if (std::strcmp(c.objectName, name) == 0) return &c;
    return nullptr;
}
