/*
 * Builds a store page's cells from its shop list. Becoming active and UpdateView both clear the
 * old cells and create new ones: CreateItems walks the list, AddItemView chooses a template and
 * instantiates it, and the virtual OnItemViewAdded fills the cell. The rifles and outfits pages
 * override that last step to hide some entries and to pass the cells' events on as page events.
 * Since cells are replaced on each rebuild, listeners are attached to new cells and do not pile
 * up.
 */
#include "meta/shop/PageStoreScreen.h"

#include "meta/menu/EquipStoreScreen.h"
#include "meta/shop/EquipItemView.h"
#include "meta/shop/RifleItemView.h"
#include "meta/shop/ShopDatabase.h"

void PageStoreScreen::OnActive() {
    gameObject()->SetActive(true);
    Clear();
    CreateItems();
}

void PageStoreScreen::OnDeactive() { gameObject()->SetActive(false); }

void PageStoreScreen::UpdateView() {
    Clear();
    CreateItems();
}

void PageStoreScreen::Clear() {
    // A page without a list keeps whatever stands under its root, as CreateItems would put nothing
    // back.
    if (!ItemsList) return;
    RectTransform* root = ContentRoot.Get();
    if (!root) return;
    // The loop runs over a copy of the child list, so destroying children cannot upset the
    // iteration.
    for (Transform* child : std::vector<Transform*>(root->transform()->children())) {
        bool isStatic = false;
        for (const auto& s : StaticItems)
            if (s && s->transform() == child) isStatic = true;
        if (!isStatic) Destroy(child->gameObject());
    }
    _cells.clear();
}

void PageStoreScreen::CreateItems() {
    ShopListSO* list = ItemsList.Get();
    RectTransform* root = ContentRoot.Get();
    if (!list || !root) return;
    std::vector<SceneObject*> placeholders;
    std::vector<Ref<ShopItemView>> placeholderCells;
    for (const auto& entry : list->Items) {
        ShopItemSO* item = entry.Get();
        if (!item) continue;
        // Locked entries get a placeholder that is never given data or listeners; without a valid
        // template they are left out.
        if (item->AlwaysLocked) {
            if (AlwaysLockedItemTemplate && AlwaysLockedItemTemplate->IsValid()) {
                SceneObject* o = Instantiate(*AlwaysLockedItemTemplate, root->transform());
                placeholders.push_back(o);
                placeholderCells.emplace_back(o->GetComponent<ShopItemView>());
            }
            continue;
        }
        if (ShopItemView* cell = AddItemView(item)) _cells.emplace_back(cell);
    }
    // Moving each placeholder to the end in turn keeps their own order: a list of A, locked X, B,
    // locked Y is shown as A, B, X, Y. The cell list is extended the same way below, so both
    // orders match.
    for (SceneObject* o : placeholders) o->transform()->SetAsLastSibling();
    _cells.insert(_cells.end(), placeholderCells.begin(), placeholderCells.end());
}

ShopItemView* PageStoreScreen::AddItemView(ShopItemSO* shopItem) {
    // An entry's own view comes first, then the template for its rarity. Rarity 1 with just one
    // template, or any rarity other than 0 and 1, finds none and yields no cell.
    const ObjectTemplate* templ = shopItem->CustomShopView;
    if (!templ && !ItemTemplate.empty()) {
        if (shopItem->RareIndex == 0)
            templ = ItemTemplate[0];
        else if (shopItem->RareIndex == 1 && ItemTemplate.size() > 1)
            templ = ItemTemplate[1];
    }
    if (!templ || !templ->IsValid()) return nullptr;
    // ContentRoot is used unchecked here; CreateItems has tested it before calling.
    SceneObject* o = Instantiate(*templ, ContentRoot->transform());
    auto* cell = o ? o->GetComponent<ShopItemView>() : nullptr;
    if (cell) OnItemViewAdded(shopItem, cell);
    return cell;
}

void PageRiflesStoreScreen::OnItemViewAdded(ShopItemSO* shopItem, ShopItemView* cell) {
    // A hidden entry's cell is switched off without data, but it still takes its place in the cell
    // list.
    if (ShopDatabase::IsHidden(shopItem->Key)) {
        cell->gameObject()->SetActive(false);
        return;
    }
    auto* rifleCell = dynamic_cast<RifleItemView*>(cell);
    auto* rifle = dynamic_cast<RifleShopItemSO*>(shopItem);
    if (!rifleCell || !rifle) {
        cell->SetData(shopItem);
        return;
    }
    // The slot must be set before SetData, which for a bought rifle compares that slot with the
    // equipped item.
    rifleCell->SetEquipSlot(EquipType);
    rifleCell->SetData(shopItem);
    // The listeners capture a reference and test it when called, so an entry that is gone by then
    // is skipped.
    Ref<RifleShopItemSO> entry = rifle;
    rifleCell->UpgradeClickEvent.AddListener(this, [this, entry] { if (entry) OnUpgradeViewClick(entry.Get()); });
    rifleCell->BuyEvent.AddListener(this, [this, entry] { if (entry) OnBuy(entry.Get()); });
    rifleCell->ClickEvent.AddListener(this, [this, entry] { if (entry) OnItemViewClick(entry.Get()); });
}

void PageRiflesStoreScreen::OnItemViewClick(ShopItemSO* shopItem) {
    if (EquipStoreScreen* store = Store.Get()) store->ShowItemPreview(shopItem);
}

void PageRiflesStoreScreen::OnUpgradeViewClick(RifleShopItemSO* shopItem) {
    // Upgrading is offered for bought rifles alone; a click on any other is dropped.
    if (ShopDatabase::IsBuyed(shopItem->Key)) UpgradeClickEvent.Invoke(shopItem);
}

void PageRiflesStoreScreen::OnBuy(RifleShopItemSO* shopItem) {
    if (ShopDatabase::IsBuyed(shopItem->Key)) BuyEvent.Invoke(shopItem);
}

void PageOutfitStoreScreen::OnItemViewAdded(ShopItemSO* shopItem, ShopItemView* cell) {
    if (ShopDatabase::IsHidden(shopItem->Key)) {
        cell->gameObject()->SetActive(false);
        return;
    }
    // Any kind of cell is filled, but only an outfit cell has a purchase event to forward.
    cell->SetData(shopItem);
    if (auto* equip = dynamic_cast<EquipItemView*>(cell)) {
        Ref<ShopItemSO> entry = shopItem;
        equip->BuyEvent.AddListener(this, [this, entry] {
            if (entry && ShopDatabase::IsBuyed(entry->Key)) BuyEvent.Invoke(entry.Get());
        });
    }
}

void PageAmmoStoreScreen::OnUpgradeViewClick(WeaponShopItemSO* shopItem) {
    if (ShopDatabase::IsBuyed(shopItem->Key)) UpgradeClickEvent.Invoke(shopItem);
}
