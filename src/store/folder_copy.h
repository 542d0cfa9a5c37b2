// Copying a folder with everything below it: the subtree is listed before anything is written,
// so the copy never walks into what it has just made, and the whole copy is one batch.
#pragma once

namespace ql {
class Wallet;

// Copies folder `folderIndex` with its folders and cards into the folder at `targetIndex`
// (-1: the top level). The copy's top folder gets "*" after its name, like a copied card; what
// lies below keeps its names, icons and default forms. Refused (-1) when the source is not a
// plain folder, the target is not a plain folder, or the target is the source or lies below
// it. On a failed write the batch is rolled back and the wallet is as before. The index of the
// new top folder, or -1.
[[nodiscard]] int CopyFolderTree(Wallet& wallet, int folderIndex, int targetIndex);

// Whether the item at `index` is `ancestorIndex` or lies below it.
[[nodiscard]] bool IsSameOrBelow(const Wallet& wallet, int index, int ancestorIndex);

}  // namespace ql
