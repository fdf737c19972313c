/* libXpm reading and, given a second name, writing an XPM file, the peer
 * that the compare script times the program against:  xpm-peer IN [OUT] */
#include <X11/xpm.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    XpmImage image;
    XpmInfo info;
    if (argc < 2 || XpmReadFileToXpmImage(argv[1], &image, &info) != XpmSuccess)
        return 1;
    if (argc > 2 && XpmWriteFileFromXpmImage(argv[2], &image, NULL) != XpmSuccess)
        return 1;
    XpmFreeXpmImage(&image);
    XpmFreeXpmInfo(&info);
    return 0;
}
