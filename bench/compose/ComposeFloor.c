/* The floor under a batch row: what libjpeg-turbo alone needs for one, in one
 * process. Each picture is decoded at the DCT scale it would be drawn from
 * (the smallest that still covers the 342 x 574 picture area), then one
 * 352 x 584 JPEG is encoded at quality 30 with optimised Huffman tables, as
 * the save writes it, from pixels picked out of the decoded picture. No
 * stretch, no captions, no files written: a batch cannot do less.
 *   compose_floor eighths|halvings LIST
 * LIST holds one picture path a line. "eighths" picks the smallest M/8 scale
 * libjpeg-turbo offers, "halvings" the smallest of 1/8, 1/4, 1/2 and 1/1 (the
 * scales the picture box decodes at). Prints the rows done and the process's
 * CPU seconds (user and system). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include <jpeglib.h>

enum { kAreaWidth = 342, kAreaHeight = 574, kSavedWidth = 352, kSavedHeight = 584 };

static unsigned char* ReadAll(const char* path, unsigned long* size) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  unsigned long capacity = 1 << 20, used = 0;
  unsigned char* bytes = malloc(capacity);
  size_t got;
  while (bytes != NULL && (got = fread(bytes + used, 1, capacity - used, file)) > 0) {
    used += got;
    if (used == capacity) bytes = realloc(bytes, capacity *= 2);
  }
  fclose(file);
  *size = used;
  return bytes;
}

/* Sets the smallest scale whose output covers the picture area. */
static void ChooseScale(j_decompress_ptr info, int eighths) {
  for (unsigned m = 1; m <= 8; m = eighths ? m + 1 : m * 2) {
    info->scale_num = m;
    info->scale_denom = 8;
    jpeg_calc_output_dimensions(info);
    if (info->output_width >= kAreaWidth && info->output_height >= kAreaHeight) return;
  }
  info->scale_num = info->scale_denom = 1;
}

/* One row: false when the picture cannot be read. */
static int ComposeRow(const char* path, int eighths, unsigned char* saved) {
  unsigned long size = 0;
  unsigned char* bytes = ReadAll(path, &size);
  if (bytes == NULL) return 0;
  struct jpeg_decompress_struct in;
  struct jpeg_error_mgr errors;
  in.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&in);
  jpeg_mem_src(&in, bytes, size);
  jpeg_read_header(&in, TRUE);
  in.out_color_space = JCS_RGB;
  ChooseScale(&in, eighths);
  jpeg_start_decompress(&in);
  const size_t stride = (size_t)in.output_width * 3;
  unsigned char* pixels = malloc(stride * in.output_height);
  while (in.output_scanline < in.output_height) {
    JSAMPROW row = pixels + in.output_scanline * stride;
    jpeg_read_scanlines(&in, &row, 1);
  }
  /* Nearest pixels of the decoded picture fill the saved size. */
  for (int y = 0; y < kSavedHeight; ++y)
    for (int x = 0; x < kSavedWidth; ++x)
      memcpy(saved + ((size_t)y * kSavedWidth + x) * 3,
             pixels + (size_t)y * in.output_height / kSavedHeight * stride +
                 (size_t)x * in.output_width / kSavedWidth * 3,
             3);
  jpeg_finish_decompress(&in);
  jpeg_destroy_decompress(&in);
  free(pixels);
  free(bytes);

  struct jpeg_compress_struct out;
  out.err = jpeg_std_error(&errors);
  jpeg_create_compress(&out);
  unsigned char* jpeg = NULL;
  unsigned long jpegSize = 0;
  jpeg_mem_dest(&out, &jpeg, &jpegSize);
  out.image_width = kSavedWidth;
  out.image_height = kSavedHeight;
  out.input_components = 3;
  out.in_color_space = JCS_RGB;
  jpeg_set_defaults(&out);
  jpeg_set_quality(&out, 30, TRUE);
  out.optimize_coding = TRUE;
  jpeg_start_compress(&out, TRUE);
  while (out.next_scanline < out.image_height) {
    JSAMPROW row = saved + (size_t)out.next_scanline * kSavedWidth * 3;
    jpeg_write_scanlines(&out, &row, 1);
  }
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);
  free(jpeg);
  return jpegSize > 0;
}

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[1], "eighths") != 0 && strcmp(argv[1], "halvings") != 0)) {
    fprintf(stderr, "usage: compose_floor eighths|halvings LIST\n");
    return 2;
  }
  FILE* list = fopen(argv[2], "r");
  if (list == NULL) return 1;
  static unsigned char saved[kSavedWidth * kSavedHeight * 3];
  char path[4096];
  int rows = 0;
  while (fgets(path, sizeof path, list) != NULL) {
    path[strcspn(path, "\n")] = '\0';
    if (path[0] == '\0') continue;
    if (!ComposeRow(path, strcmp(argv[1], "eighths") == 0, saved)) {
      fprintf(stderr, "%s: not read\n", path);
      return 1;
    }
    ++rows;
  }
  fclose(list);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  printf("%d %.3f\n", rows,
         usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
  return 0;
}
