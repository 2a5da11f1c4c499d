/*
 * Adds 19 % tax to an amount and a month to a date, and prints both in German:
 *
 *   $ invoice 1234,50 2024-01-31
 *   1.469,06€
 *   Donnerstag, 29. Februar 2024
 */
#include <ldx.h>
#include <lnx.h>
#include <lxh.h>
#include <setjmp.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Without a length beside it, a NUMBER begins with its own: operands then pass 0 for it, and results NULL. */
typedef u8 Number[LNX_BUFFER_SIZE];

static bool fail(const char* message) {
  fprintf(stderr, "invoice: %s\n", message);
  return false;
}

/* The reader stops where the numeral ends, and tells how far it came. */
static bool read_number(const char* text, Number number, const lxhnd* language) {
  u64 consumed = 0;
  lnxcpn((const u8*)text, strlen(text), number, NULL, false, 0, false, 0, &consumed, language);
  return consumed > 0 && consumed == strlen(text);
}

static bool print_gross_amount(const char* net_amount, const lxhnd* language) {
  Number amount;
  Number rate;
  if (!read_number(net_amount, amount, language) || !read_number("1,19", rate, language)) {
    return fail("the amount is not a number");
  }
  lnxmul(amount, 0, rate, 0, amount, NULL);
  lnxrou(amount, 0, amount, NULL, 2);

  u8 text[LNX_FORMAT_MAX_WIDTH];
  const i64 length = lnxnfn(amount, 0, (const u8*)"FM999G999G990D00L", text, language);
  if (text[0] == '#') return fail("the amount is too large");
  printf("%.*s\n", (int)length, (const char*)text);
  return true;
}

/* A date error goes to the context's callback, which must not return. */
static void on_date_error(ldxctx* context, i32 error) {
  fprintf(stderr, "invoice: date error %d\n", error);
  longjmp(*(jmp_buf*)context->callback_argument, 1);
}

static bool print_due_date(const char* issued, lxhnd* language, lxglo* area) {
  static const char input_model[] = "YYYY-MM-DD";
  static const char output_model[] = "FMDay, DD. Month YYYY";

  jmp_buf on_error;
  if (setjmp(on_error) != 0) return false;
  ldxctx context;
  ldxnbeg(&context, language, on_date_error, &on_error, area->table, area);

  ldxfmt format[LDX_FORMAT_MAX];
  ldxdate date;
  ldxsti(&context, input_model, sizeof input_model - 1, format, sizeof format);
  ldxstd(&context, &date, NULL, issued, strlen(issued), format);
  ldxadm(&context, &date, &date, 1);

  char text[100];
  ldxsto(&context, output_model, sizeof output_model - 1, format, sizeof format);
  const i32 length = ldxdts(&context, text, sizeof text, &date, format);
  printf("%.*s\n", length, text);
  ldxend(&context);
  return true;
}

static bool print_invoice(const char* net_amount, const char* issued) {
  static const char german[] = "GERMAN_GERMANY.AL32UTF8";

  u32 status = LX_STATUS_OK;
  lxobjtab* table = lxlinit(NULL, 1, &status);
  if (table == NULL) return fail("out of memory");
  lxglo area;
  lxinitc(&area, table, NULL, 0);

  lxhnd language;
  const bool printed = lxhLaToId(german, strlen(german), &language, LX_BUILD_STRICT, &area) != NULL
                           ? print_gross_amount(net_amount, &language) && print_due_date(issued, &language, &area)
                           : fail("the German language data is missing; set VORNIK_HOME");
  lxlterm(&area);
  return printed;
}

int main(int argc, char** argv) {
  const bool printed = argc == 3 ? print_invoice(argv[1], argv[2]) : fail("give an amount and a date (YYYY-MM-DD)");
  return printed ? EXIT_SUCCESS : EXIT_FAILURE;
}
