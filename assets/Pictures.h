#pragma once
// The program's own pictures, the resources that widgets/SvgImage shows by name.

// Registers the pictures' resources; call once before the first picture is loaded (a static
// library's resources are otherwise left out by the linker).
void initPictures();

