#pragma once
// An overlay of reference pictures over the game (art or layout references): pictures loaded from a
// folder, stepped with the left and right arrow keys, tinted to see through them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Ui.h"

class GostObject : public SceneComponent {
public:
    std::vector<std::shared_ptr<Texture2D>> Images;
    Ref<RawImage> Viewport;

    void Awake() override { Init(); }
    void Update() override;
    // Once: an overlay canvas on this object and a "Viewport" picture as large as it, at its top right.
    void Init();
    // Drops the pictures loaded before, then decodes every "*.png" of the folder in listing order and
    // shows the first. A missing or empty folder leaves no pictures and shows nothing.
    void OnSelectFolder(const std::string& path);
    void OnColorChange(Color color);
    // Shows that picture when the index is below the count; -1 (or any index outside) shows none.
    void SetImage(int index);
    int imageIndex() const { return _imageIndex; }
    const std::string& selectedFolder() const { return _selectedFolder; }

private:
    void LoadImages();
    int _imageIndex = 0;
    std::string _selectedFolder;
    Ref<Canvas> _canvas;
    bool _initialised = false;
};
