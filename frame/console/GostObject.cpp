/*
 * Loads the PNG pictures of a chosen folder and shows one at a time on a canvas placed above the
 * game. OnSelectFolder replaces the list, and the arrow keys move through it; both end in
 * SetImage, which alone decides whether the viewport is visible and with which texture. Init must
 * have run before the viewport is used, so loading calls it as well as Awake.
 */
#include "frame/console/GostObject.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/ui/Input.h"

void GostObject::Init() {
    // Called from Awake and again for each folder; without this flag every call would add another
    // canvas and viewport.
    if (_initialised) return;
    _initialised = true;
    RectTransform::Ensure(gameObject());
    _canvas = gameObject()->AddComponent<Canvas>();
    _canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    _canvas->sortingOrder = 1000;
    RectTransform* rect = RectTransform::Create("Viewport", transform());
    // Stretched over the canvas from its top-right corner, so it keeps the canvas size when the window changes.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    Viewport = rect->gameObject()->AddComponent<RawImage>();
    Viewport->raycastTarget = false;  // a reference to look at, never in the way of a tap
    Viewport->gameObject()->SetActive(false);
}

void GostObject::Update() {
    const int count = static_cast<int>(Images.size());
    if (count == 0) return;
    // Both ends wrap: with three pictures, left from 0 goes to 2 and right from 2 goes to 0.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetImage(_imageIndex <= 0 ? count - 1 : _imageIndex - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetImage(_imageIndex >= count - 1 ? 0 : _imageIndex + 1);
}

void GostObject::OnSelectFolder(const std::string& path) {
    _selectedFolder = path;
    LoadImages();
}

void GostObject::LoadImages() {
    Init();
    // The viewport was given a raw pointer, so it lets go of the texture before the list drops its
    // shared ownership.
    if (Viewport) Viewport->SetTexture(nullptr);
    Images.clear();
    _imageIndex = 0;
    std::error_code ec;
    const std::filesystem::path folder(_selectedFolder);
    // The error code form reports a path that cannot be examined as no directory instead of
    // throwing.
    if (!_selectedFolder.empty() && std::filesystem::is_directory(folder, ec)) {
        for (const std::string& file : Os::ListDirectory(folder)) {
            // The match is exact, so a name ending in ".PNG" is passed over. A picture that fails
            // to load is skipped too, and indices count only the loaded ones.
            if (std::filesystem::path(file).extension() != ".png") continue;
            if (auto texture = Texture2D::Load((folder / file).string())) Images.push_back(std::move(texture));
        }
    } else {
        Log::Warning(fmt::format("Reference pictures: no folder '{0}'", _selectedFolder), gameObject());
    }
    SetImage(Images.empty() ? -1 : 0);
}

void GostObject::OnColorChange(Color color) {
    if (Viewport) Viewport->color = color;
}

void GostObject::SetImage(int index) {
    if (!Viewport) return;
    const bool shown = index >= 0 && index < static_cast<int>(Images.size());
    // An index outside the list hides the viewport but keeps the last valid position, so the next
    // arrow key continues from there.
    if (shown) _imageIndex = index;
    Viewport->SetTexture(shown ? Images[static_cast<size_t>(index)].get() : nullptr);
    Viewport->gameObject()->SetActive(shown);
}
