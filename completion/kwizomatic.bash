# Bash completion for kwizomatic: the commands, their options and the
# values these take, as the program itself lists them (kwizomatic
# --completion-table), and the banks of the current folder (the stems of
# its .FIL files, whatever their case). Installed where
# bash-completion looks for it, it is loaded the first time kwizomatic is
# completed.

# The banks of the current folder: the .FIL files with a stem of no dot.
_kwizomatic_banks() {
  local file stem
  while IFS= read -r file; do
    [[ -f $file ]] || continue
    stem="${file%.*}"
    [[ $stem == *.* ]] || printf '%s\n' "$stem"
  done < <(compgen -G '*.[Ff][Ii][Ll]')
}

# The files of the current folder (the tools take no folder part): those
# whose name tells their format, or every file once --format is given.
_kwizomatic_files() {
  local any="$1" file
  while IFS= read -r file; do
    [[ -f $file ]] || continue
    if [[ $any == 1 ]]; then
      printf '%s\n' "$file"
    else
      case "${file,,}" in *.csv | *.gift | *.txt | *.xml) printf '%s\n' "$file" ;; esac
    fi
  done < <(compgen -f -- "")
}

# The lines of the input that begin with $1, as they are (a name may hold a
# blank, which compgen -W would split at).
_kwizomatic_starting() {
  local line
  while IFS= read -r line; do
    [[ $line == "$1"* ]] && printf '%s\n' "$line"
  done
  return 0
}

# The commands and their operands and options, as the program names them
# (kwizomatic --completion-table): into _kwizomatic_commands, and for
# command $2 into _kwizomatic_operand_kinds, _kwizomatic_option_names and,
# by option, _kwizomatic_option_kind and _kwizomatic_option_words.
_kwizomatic_read_table() {
  local program="$1" command="$2" name what item kind words
  _kwizomatic_commands=""
  _kwizomatic_operand_kinds=()
  _kwizomatic_operand_repeats=0
  _kwizomatic_option_names=""
  _kwizomatic_option_kind=()
  _kwizomatic_option_words=()
  while read -r name what item kind words; do
    if [[ $what == command ]]; then
      _kwizomatic_commands+="$name "
    elif [[ $name == "$command" && $what == operand ]]; then
      _kwizomatic_operand_kinds+=("$kind")
      [[ $words == repeats ]] && _kwizomatic_operand_repeats=1
    elif [[ $name == "$command" && $what == option ]]; then
      _kwizomatic_option_names+="$item "
      _kwizomatic_option_kind[$item]="$kind"
      _kwizomatic_option_words[$item]="$words"
    fi
  done < <("$program" --completion-table 2>/dev/null)
}

# The candidates of kind $1 that begin with $2, one a line; $3 is 1 once
# --format is given.
_kwizomatic_candidates() {
  local kind="$1" typed="$2" format="$3"
  case "$kind" in
    banks) _kwizomatic_banks | _kwizomatic_starting "$typed" ;;
    files) _kwizomatic_files 1 | _kwizomatic_starting "$typed" ;;
    exchange-files) _kwizomatic_files "$format" | _kwizomatic_starting "$typed" ;;
    folders) compgen -d -- "$typed" ;;
  esac
  return 0
}

# The values of option $1 that begin with $2, one a line.
_kwizomatic_values() {
  local option="$1" typed="$2"
  local kind="${_kwizomatic_option_kind[$option]}"
  if [[ $kind == words ]]; then
    compgen -W "${_kwizomatic_option_words[$option]}" -- "$typed"
  else
    _kwizomatic_candidates "$kind" "$typed" 0
  fi
  return 0
}

_kwizomatic() {
  COMPREPLY=()
  # bash splits "--format=cs" into "--format" "=" "cs": put such words back
  # together, so that an option and its value are one word here.
  local -a words=()
  local i word joined=0 split=0
  for ((i = 0; i <= COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    if ((joined)); then
      words[-1]+="$word"
      joined=0
    elif [[ $word == "=" && ${#words[@]} -gt 1 && ${words[-1]} == --* && ${words[-1]} != *=* ]]; then
      words[-1]+="="
      joined=1
      ((i == COMP_CWORD || i + 1 == COMP_CWORD)) && split=1
    else
      words+=("$word")
    fi
  done
  local cur="${words[-1]}"
  local count=${#words[@]}

  local program="${COMP_WORDS[0]/#\~/$HOME}"
  local -A _kwizomatic_option_kind=() _kwizomatic_option_words=()
  local -a _kwizomatic_operand_kinds=()
  local _kwizomatic_operand_repeats=0
  local _kwizomatic_commands="" _kwizomatic_option_names=""
  _kwizomatic_read_table "$program" "${words[1]}"

  if ((count == 2)); then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "-h --help -V --version" -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -W "$_kwizomatic_commands" -- "$cur")
    fi
    return 0
  fi

  local command="${words[1]}"
  [[ " $_kwizomatic_commands " == *" $command "* ]] || return 0
  local options="$_kwizomatic_option_names--help"

  # What the words before this one are: operands, options given, and
  # whether the last of them waits for its value.
  local -a used=()
  local operands=0 waiting="" format=0
  for ((i = 2; i < count - 1; i++)); do
    word="${words[i]}"
    if [[ -n $waiting ]]; then
      [[ $waiting == --format ]] && format=1
      waiting=""
    elif [[ $word == --*=* ]]; then
      used+=("${word%%=*}")
      [[ ${word%%=*} == --format ]] && format=1
    elif [[ $word == -* ]]; then
      used+=("$word")
      [[ -n ${_kwizomatic_option_kind[$word]} && ${_kwizomatic_option_kind[$word]} != flag ]] && waiting="$word"
    else
      ((operands++))
    fi
  done

  local file=0 kind=""
  if [[ -n $waiting ]]; then
    kind="${_kwizomatic_option_kind[$waiting]}"
    mapfile -t COMPREPLY < <(_kwizomatic_values "$waiting" "$cur")
  elif [[ $cur == --*=* ]]; then
    local option="${cur%%=*}" before=""
    kind="${_kwizomatic_option_kind[$option]}"
    # Unsplit, the word replaced is the whole "--option=value".
    ((split)) || before="$option="
    mapfile -t COMPREPLY < <(_kwizomatic_values "$option" "${cur#*=}" | sed "s|^|$before|")
  elif [[ $cur == -* ]]; then
    local option left=""
    for option in $options; do
      [[ " ${used[*]} " == *" $option "* ]] || left+="$option "
    done
    mapfile -t COMPREPLY < <(compgen -W "$left" -- "$cur")
  elif ((operands < ${#_kwizomatic_operand_kinds[@]})); then
    kind="${_kwizomatic_operand_kinds[operands]}"
    mapfile -t COMPREPLY < <(_kwizomatic_candidates "$kind" "$cur" "$format")
  elif ((_kwizomatic_operand_repeats && ${#_kwizomatic_operand_kinds[@]} > 0)); then
    # The last operand again (a grade's scans).
    kind="${_kwizomatic_operand_kinds[-1]}"
    mapfile -t COMPREPLY < <(_kwizomatic_candidates "$kind" "$cur" "$format")
  fi
  [[ $kind == files || $kind == exchange-files || $kind == folders ]] && file=1
  # File and folder names are quoted as the shell needs them; a folder gets its "/".
  ((file)) && compopt -o filenames 2>/dev/null
  return 0
}

complete -F _kwizomatic kwizomatic
